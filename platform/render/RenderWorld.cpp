#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "core/Assert.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

std::vector<Camera*> RenderWorld::CamerasInDrawOrder() const {
  std::vector<Camera*> ordered = cameras_;
  // Cameras that draw into textures go first, so the screen's cameras and the UI that show
  // those textures see this frame's picture, and the driver can draw them while the screen's
  // scene is still being sent.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Camera* a, const Camera* b) {
    const bool aTexture = a->targetTexture != nullptr;
    const bool bTexture = b->targetTexture != nullptr;
    if (aTexture != bTexture) return aTexture;
    return a->depth < b->depth;
  });
  return ordered;
}

template <class T>
void RenderWorld::Join(std::vector<T*>& list, T& member) {
  PARKING_ASSERT(std::find(list.begin(), list.end(), &member) == list.end(),
                 "a renderer joined the render world twice");
  list.push_back(&member);
}

template <class T>
void RenderWorld::Leave(std::vector<T*>& list, T& member) {
  const auto found = std::find(list.begin(), list.end(), &member);
  PARKING_ASSERT(found != list.end(), "a renderer left the render world without having joined it");
  if (found != list.end()) list.erase(found);
}

template void RenderWorld::Join(std::vector<Atmosphere*>&, Atmosphere&);
template void RenderWorld::Leave(std::vector<Atmosphere*>&, Atmosphere&);
template void RenderWorld::Join(std::vector<Camera*>&, Camera&);
template void RenderWorld::Leave(std::vector<Camera*>&, Camera&);
template void RenderWorld::Join(std::vector<MeshRenderer*>&, MeshRenderer&);
template void RenderWorld::Leave(std::vector<MeshRenderer*>&, MeshRenderer&);
template void RenderWorld::Join(std::vector<LensFlare*>&, LensFlare&);
template void RenderWorld::Leave(std::vector<LensFlare*>&, LensFlare&);

}  // namespace platform
