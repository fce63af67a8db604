#pragma once

#include <memory>

#include "platform/render/gl/GlApi.h"

namespace platform {

class RenderTexture;

/// The GL side of a render texture: a framebuffer with a colour texture (which UI images
/// sample) and a depth buffer. Kept in the texture's backend slot, so it lives exactly as
/// long as the game holds the texture.
class GlRenderTarget {
 public:
  /// The texture's target, made on first use (or remade when the slot holds another
  /// backend's object or one of an earlier context). Null when the driver refuses the
  /// framebuffer, which is logged.
  static GlRenderTarget* For(RenderTexture& texture);
  /// The target already made for this texture, or null (nothing drawn into it yet).
  static GlRenderTarget* Existing(const RenderTexture& texture);

  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;
  ~GlRenderTarget();

  GLuint framebuffer() const { return framebuffer_; }
  GLuint colorTexture() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GlRenderTarget() = default;

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  unsigned generation_ = 0;
};

}  // namespace platform
