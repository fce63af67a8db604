#pragma once

#include "platform/render/gl/GlApi.h"

namespace platform {

/// The sun's shadow map on the GPU: a square depth texture behind a framebuffer of its
/// own, read with depth comparison and linear filtering (each read blends four
/// comparisons). Made at the size asked for and remade when the size changes (the texture
/// limit). A driver that refuses it is told once and never asked again, and the game
/// keeps to blob shadows.
class GlShadowMap {
 public:
  /// How far off its surface a point reads the map (texels), so a face does not shade itself.
  static constexpr float kReadOffsetTexels = 1.5f;

  GlShadowMap() = default;
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;
  ~GlShadowMap();

  /// Ready at `size` texels a side; false once the driver has refused a map.
  [[nodiscard]] bool Prepare(int size);
  /// Gives the map's memory back (blob shadows from now on, until the next `Prepare`).
  void Release() { Free(); }
  bool refused() const { return refused_; }
  /// Texels a side, 0 while there is none.
  int size() const { return size_; }
  GLuint framebuffer() const { return framebuffer_; }
  GLuint depthTexture() const { return depth_; }

 private:
  void Free();

  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
  int size_ = 0;
  bool refused_ = false;
  unsigned generation_ = 0;
};

}  // namespace platform
