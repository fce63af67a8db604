#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/Assert.h"

namespace platform {

/// An off-screen picture a camera can draw into instead of the screen (the car's
/// rear-view mirror), which a UI image can then show.
///
/// The texture itself belongs to the drawing backend: it keeps its own object (for the GL
/// backend a framebuffer and its colour texture) in the opaque backend slot, made on first
/// use. The null renderer leaves the slot empty. Shared as `std::shared_ptr<RenderTexture>`
/// between the camera that fills it and the image that shows it.
class RenderTexture {
 public:
  RenderTexture(int width, int height, std::string name = "RenderTexture")
      : width_(width), height_(height), name_(std::move(name)) {
    PARKING_ASSERT(width > 0 && height > 0, "a render texture needs a width and a height of at least one pixel");
  }
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }    ///< (pixels)
  int height() const { return height_; }  ///< (pixels)
  const std::string& name() const { return name_; }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  /// The backend's own object for this texture; empty until a backend draws into it.
  /// Only drawing backends touch it; releasing it releases what the backend made.
  const std::shared_ptr<void>& backendSlot() const { return backendSlot_; }
  void SetBackendSlot(std::shared_ptr<void> slot) { backendSlot_ = std::move(slot); }

 private:
  int width_;
  int height_;
  std::string name_;
  std::shared_ptr<void> backendSlot_;
};

}  // namespace platform
