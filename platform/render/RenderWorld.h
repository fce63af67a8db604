#pragma once

#include <vector>

namespace platform {

class Atmosphere;
class Camera;
class LensFlare;
class MeshRenderer;

/// Everything a renderer may draw this frame, kept up to date by the components
/// themselves: each one joins when it becomes live (enabled, on an active object) and
/// leaves when it stops being live, which always happens before it is removed. So a
/// renderer walks these lists and never searches the scene, and never meets a disabled
/// component, an inactive object or a removed one.
///
/// Owned by the engine (`engine.renderWorld()`). Lists are in the order the components
/// became live. Main thread only; nothing joins or leaves while a renderer draws.
class RenderWorld {
 public:
  RenderWorld() = default;
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  const std::vector<Camera*>& cameras() const { return cameras_; }
  /// The live cameras in the order they draw: those with a target texture before those that
  /// draw to the screen; within each, lowest depth first and equal depths in the order they
  /// became live.
  std::vector<Camera*> CamerasInDrawOrder() const;
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<LensFlare*>& lensFlares() const { return lensFlares_; }
  /// The scene's open air: the one that became live last, or null indoors.
  const Atmosphere* atmosphere() const { return atmospheres_.empty() ? nullptr : atmospheres_.back(); }

 private:
  friend class Atmosphere;
  friend class Camera;
  friend class LensFlare;
  friend class MeshRenderer;

  template <class T>
  static void Join(std::vector<T*>& list, T& member);
  template <class T>
  static void Leave(std::vector<T*>& list, T& member);

  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<LensFlare*> lensFlares_;
  std::vector<Atmosphere*> atmospheres_;
};

}  // namespace platform
