#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/GlRenderer.h"

namespace platform {

void GlRenderer::DrawBackdrop(const RenderFrame::CameraPass& pass) {
  const GlRenderTarget* picture = GlRenderTarget::Existing(*pass.backdrop);
  if (!picture) return;  // nothing drawn into it yet: the cleared background shows
  // Cover the viewport, keeping the picture's shape: a still taken in another orientation
  // loses its edges rather than being squashed.
  const float viewport = static_cast<float>(pass.width) / static_cast<float>(pass.height);
  const float aspect = pass.backdrop->aspect();
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (viewport > aspect) {
    const float shown = aspect / viewport;
    v0 = (1 - shown) * 0.5f;
    v1 = v0 + shown;
  } else {
    const float shown = viewport / aspect;
    u0 = (1 - shown) * 0.5f;
    u1 = u0 + shown;
  }
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  ui_.Begin(pass.width, pass.height, font_.texture());
  ui_.SetPicture(picture->colorTexture());
  ui_.Quad(0, 0, static_cast<float>(pass.width), static_cast<float>(pass.height), u0, v0, u1, v1, Color::white(),
           GlUiBatch::Fill::Picture);
  ui_.Flush();
  glDrawCalls_ += ui_.drawCalls();
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
}

}  // namespace platform
