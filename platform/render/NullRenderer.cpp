#include "platform/render/NullRenderer.h"

#include <cstdint>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace platform {
namespace {

bool InMask(std::uint32_t mask, const Component& component) {
  const int layer = component.gameObject().layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace

void NullRenderer::Render(Engine& engine, float /*interpolationAlpha*/) {
  const RenderWorld& world = engine.renderWorld();
  passes_.clear();
  RenderStats frame;
  frame.frames = stats_.frames + 1;
  for (const Camera* camera : world.CamerasInDrawOrder()) {
    CameraPass pass;
    pass.camera = camera;
    pass.target = camera->targetTexture.get();
    for (const MeshRenderer* renderer : world.meshRenderers()) {
      if (!renderer->mesh || !InMask(camera->cullingMask, *renderer)) continue;
      ++pass.drawCalls;
      pass.triangles += renderer->mesh->triangleCount();
    }
    for (const LensFlare* flare : world.lensFlares()) {
      if (flare->brightness > 0.0f && InMask(camera->cullingMask, *flare)) ++pass.lensFlares;
    }
    ++frame.camerasDrawn;
    if (pass.target) ++frame.textureTargets;
    frame.drawCalls += pass.drawCalls;
    frame.triangles += pass.triangles;
    frame.lensFlares += pass.lensFlares;
    passes_.push_back(pass);
  }
  stats_ = frame;
}

}  // namespace platform
