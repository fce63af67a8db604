#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

class Camera;
class RenderTexture;

/// The renderer of tests and headless runs: walks everything a real renderer would draw,
/// in the same order and with the same rules, and counts it instead of drawing.
///
/// Per camera in draw order it counts the meshes (a mesh set, its object's layer in the
/// camera's culling mask) and the lit glows. Like the GL backend, it does not cull by
/// view: the game's scenes are small enough to submit whole. The UI is not counted here.
class NullRenderer final : public Renderer {
 public:
  /// One camera's share of the last frame.
  struct CameraPass {
    const Camera* camera = nullptr;         ///< for comparing only; it may be gone later
    const RenderTexture* target = nullptr;  ///< null: the screen
    int drawCalls = 0;
    long long triangles = 0;
    int lensFlares = 0;
  };

  NullRenderer() = default;

  void Render(Engine& engine, float interpolationAlpha) override;
  RenderStats stats() const override { return stats_; }
  /// The cameras of the last frame, in the order they were drawn.
  const std::vector<CameraPass>& lastFrame() const { return passes_; }

 private:
  RenderStats stats_;
  std::vector<CameraPass> passes_;
};

}  // namespace platform
