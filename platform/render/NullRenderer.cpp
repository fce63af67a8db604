/*
 * Builds the frame through the shared builder and tallies what it holds, pass by pass, in place of
 * drawing it.
 */
#include "platform/render/NullRenderer.h"

namespace platform {

void NullRenderer::Render(Engine& engine, float interpolationAlpha) {
  builder_.Build(engine, interpolationAlpha, lighting, frame_);
  RenderStats counted;
  // Only the frame count carries over between calls.
  counted.frames = stats_.frames + 1;
  for (const RenderFrame::CameraPass& pass : frame_.cameras) {
    ++counted.camerasDrawn;
    if (pass.target) ++counted.textureTargets;
    counted.drawCalls += static_cast<int>(pass.opaque.size() + pass.transparent.size());
    // Passes hold indices into the frame's shared lists, so a mesh seen by two cameras counts
    // twice.
    for (const std::uint32_t i : pass.opaque) counted.triangles += frame_.opaque[i].triangles;
    for (const std::uint32_t i : pass.transparent) counted.triangles += frame_.transparent[i].triangles;
    counted.lensFlares += pass.lensFlares;
  }
  if (frame_.shadowMap.on) counted.shadowCasters = static_cast<int>(frame_.shadowMap.casters.size());
  stats_ = counted;
}

}  // namespace platform
