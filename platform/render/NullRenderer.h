#pragma once

#include "platform/render/FrameBuilder.h"
#include "platform/render/Lighting.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"

namespace platform {

/// The renderer of tests and headless runs: builds each frame exactly as a drawing
/// backend does (`FrameBuilder`), keeps it for tests to read, and counts it instead of
/// drawing it.
///
/// Per camera in draw order it counts the meshes its culling mask lets through and the lit
/// glows in it. Unlike the GL backend it draws no mesh, so it refuses none and counts a
/// camera whose viewport is empty like any other.
class NullRenderer final : public Renderer {
 public:
  NullRenderer() = default;

  void Render(Engine& engine, float interpolationAlpha) override;
  RenderStats stats() const override { return stats_; }
  /// Everything the last frame drew: the cameras in the order they drew, their meshes,
  /// shadows and glows, and the UI.
  const RenderFrame& lastFrame() const { return frame_; }

  Lighting lighting;

 private:
  FrameBuilder builder_;
  RenderFrame frame_;
  RenderStats stats_;
};

}  // namespace platform
