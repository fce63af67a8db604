// The GL renderer's warm-up: the work a first draw would otherwise do in the middle of play.
// A software rasteriser (Mesa's llvmpipe) compiles a program's machine code for each
// combination of blend, depth and target format the first time a draw uses it, which costs
// tens of milliseconds each, and keys that code on the textures a draw reads too (their
// format, filtering, comparison); drivers on phones do the same. So every program is drawn
// once here in every state the renderer draws it with, reading the textures it reads, on
// the screen, into a camera target and into the sun's map; and as a scene is built, every
// mesh and texture of it is uploaded and every camera's target made, live or not.

#include <limits>
#include <memory>

#include "core/Matrix4x4.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/device/DeviceServices.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/GlRenderer.h"

namespace platform {
namespace {

constexpr int kWarmUpSize = 16;  // (pixels) the patch drawn into; the first frame clears it

/// Turns the renderer's quad (x, z) to face the screen, inside the depth range.
core::Matrix4x4 FacingQuad() {
  core::Matrix4x4 m = core::Matrix4x4::Identity();
  m(1, 1) = 0;
  m(1, 2) = 0.5f;
  m(2, 1) = 1;
  m(2, 2) = 0;
  m(2, 3) = 0.5f;
  return m;
}

std::shared_ptr<const Texture> MakeWarmUpTexture() {
  // Square and a power of two like the game's pictures, with mip levels to read between.
  constexpr int kSide = 4;
  auto texture = std::make_shared<Texture>();
  texture->name = "WarmUp";
  texture->width = texture->height = kSide;
  texture->pixels.assign(static_cast<std::size_t>(kSide) * kSide * 4, 255);
  return texture;
}

bool SceneDrawsMeshes(Engine& engine) {
  for (const auto& object : engine.objects()) {
    if (object->GetComponent<MeshRenderer>()) return true;
  }
  return false;
}

}  // namespace

void GlRenderer::WarmUpPrograms() {
  const GlMeshCache::Entry* quad = meshes_.Get(quad_);
  if (!quad) return;
  RenderTexture probe(kWarmUpSize, kWarmUpSize, "WarmUp");
  GlRenderTarget* target = GlRenderTarget::For(probe);
  // Uploading it also runs the driver's mip-map generation once.
  if (!warmUpTexture_) warmUpTexture_ = MakeWarmUpTexture();
  const GLuint picture = textures_.Get(warmUpTexture_);
  const bool withMap = shadowMap_.size() > 0;
  const core::Matrix4x4 identity = core::Matrix4x4::Identity();
  const core::Matrix4x4 model = FacingQuad();
  auto drawQuad = [&] { gl::DrawElements(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr); };
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
  gl::BindVertexArray(quad->vao);
  gl::Disable(GL_SCISSOR_TEST);
  if (withMap) {
    // The sun's depth pass, as DrawShadowMap draws it; the next frame clears the map.
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
    gl::Viewport(0, 0, kWarmUpSize, kWarmUpSize);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    shadowProgram_.Use();
    gl::UniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, identity.data());
    gl::UniformMatrix4fv(shadowModel_, 1, GL_FALSE, model.data());
    drawQuad();
    gl::Disable(GL_POLYGON_OFFSET_FILL);
  }
  // Each variant reads what it reads in play: the picture on its unit, the map on its own.
  auto drawMeshVariants = [&] {
    for (int variant = 0; variant < 4; ++variant) {
      if ((variant & kShadowed) && !withMap) continue;  // never drawn without the map
      const MeshProgram& mesh = meshPrograms_[variant];
      mesh.program.Use();
      gl::UniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, identity.data());
      gl::UniformMatrix4fv(mesh.model, 1, GL_FALSE, model.data());
      gl::UniformMatrix4fv(mesh.normal, 1, GL_FALSE, identity.data());
      gl::Uniform4f(mesh.tint, 1, 1, 1, 1);
      gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
      gl::BindTexture(GL_TEXTURE_2D, variant & kShadowed ? shadowMap_.depthTexture() : 0);
      gl::ActiveTexture(GL_TEXTURE0 + kPictureUnit);
      gl::BindTexture(GL_TEXTURE_2D, variant & kTextured ? picture : 0);
      drawQuad();
    }
    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::ActiveTexture(GL_TEXTURE0 + kPictureUnit);
    gl::BindTexture(GL_TEXTURE_2D, 0);
  };
  for (const GLuint framebuffer : {0u, target ? target->framebuffer() : 0u}) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, kWarmUpSize, kWarmUpSize);
    // The sky: no depth, no blending.
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    skyProgram_.Use();
    gl::UniformMatrix4fv(skyScreenToDirection_, 1, GL_FALSE, identity.data());
    drawQuad();
    // Opaque meshes.
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Enable(GL_CULL_FACE);
    drawMeshVariants();
    // Blob shadows: blended, offset, tested but not written.
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -2.0f);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blobProgram_.Use();
    gl::UniformMatrix4fv(blobViewProjection_, 1, GL_FALSE, identity.data());
    gl::UniformMatrix4fv(blobModel_, 1, GL_FALSE, model.data());
    drawQuad();
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::DepthFunc(GL_LESS);
    // See-through meshes.
    gl::Enable(GL_CULL_FACE);
    drawMeshVariants();
    gl::Disable(GL_CULL_FACE);
    // Glows: light adds up.
    gl::BlendFunc(GL_ONE, GL_ONE);
    glowProgram_.Use();
    gl::UniformMatrix4fv(glowProjection_, 1, GL_FALSE, identity.data());
    gl::Uniform1f(glowSize_, 0.5f);
    drawQuad();
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
  }
  gl::BindVertexArray(0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_DEPTH_TEST);
  WarmUpUi();
  // The compiles happen now, not in the first frame's queue; and the fence the window waits on
  // each frame is used once, so its first wait costs nothing later either.
  GLsync done = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  gl::Flush();
  (void)gl::ClientWaitSync(done, 0, GL_TIMEOUT_IGNORED);
  gl::DeleteSync(done);
}

void GlRenderer::WarmUpUi() {
  RenderTexture probe(kWarmUpSize, kWarmUpSize, "WarmUpUi");
  GlRenderTarget* target = GlRenderTarget::For(probe);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, kWarmUpSize, kWarmUpSize);
  // The UI's fills, opaque and see-through, on the screen; the picture from a camera target
  // (a still behind the panels is one, drawn opaque).
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ui_.Begin(kWarmUpSize, kWarmUpSize, font_.texture());
  const float s = kWarmUpSize;
  for (const float alpha : {1.0f, 0.5f}) {
    const Color color{1, 1, 1, alpha};
    ui_.Quad(0, 0, s, s, 0, 0, 1, 1, color, GlUiBatch::Fill::Solid);
    ui_.Quad(0, 0, s, s, 0, 0, 1, 1, color, GlUiBatch::Fill::Glyph);
  }
  if (target) {
    ui_.SetPicture(target->colorTexture());
    ui_.Quad(0, 0, s, s, 0, 0, 1, 1, Color{1, 1, 1, 1}, GlUiBatch::Fill::Picture);
    ui_.Quad(0, 0, s, s, 0, 0, 1, 1, Color{1, 1, 1, 0.5f}, GlUiBatch::Fill::Picture);
  }
  ui_.Flush();
  gl::Disable(GL_BLEND);
}

void GlRenderer::PrepareScene(Engine& engine) {
  // The sun's map at the device's size first, so its pass and its reads are warmed too.
  (void)FollowTextureLimit(engine.device().globalTextureLimit());
  objectsSeen_ = std::numeric_limits<std::size_t>::max();
  UploadScene(engine);
  // A software driver's memory for a target is first written by its first clear, page by
  // page; done here, the win's still and the sun's map cost nothing more in play.
  gl::Disable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);
  gl::ClearColor(0, 0, 0, 1);
  for (const auto& object : engine.objects()) {
    for (const Camera* camera : object->GetComponents<Camera>()) {
      if (!camera->targetTexture) continue;
      if (const GlRenderTarget* target = GlRenderTarget::Existing(*camera->targetTexture)) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
        gl::Viewport(0, 0, camera->targetTexture->width(), camera->targetTexture->height());
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
    }
  }
  if (shadowMap_.size() > 0) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
    gl::Viewport(0, 0, shadowMap_.size(), shadowMap_.size());
    gl::Clear(GL_DEPTH_BUFFER_BIT);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!programsWarmed_ && SceneDrawsMeshes(engine)) {
    WarmUpPrograms();
    programsWarmed_ = true;  // the driver keeps what it compiled for as long as the programs live
  }
}

void GlRenderer::UploadScene(Engine& engine) {
  // Objects come and go with a level's build, a burst of confetti, a removal: only then can a
  // mesh be new, so the scene is walked only when the count changes.
  if (engine.objectCount() == objectsSeen_) return;
  objectsSeen_ = engine.objectCount();
  for (const auto& object : engine.objects()) {
    for (const MeshRenderer* renderer : object->GetComponents<MeshRenderer>()) {
      if (renderer->mesh) (void)meshes_.Get(renderer->mesh);
      if (renderer->texture) (void)textures_.Get(renderer->texture);
    }
    // A camera's target is made before it first draws (the still behind the end panels is
    // drawn in the frame they show). Its backdrop is left alone: one never drawn into shows
    // the background colour instead.
    for (const Camera* camera : object->GetComponents<Camera>()) {
      if (camera->targetTexture) (void)GlRenderTarget::For(*camera->targetTexture);
    }
  }
}

}  // namespace platform
