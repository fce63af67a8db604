#pragma once

namespace platform {

/// Fixed sizes for one layout element; a size below 0 is not given, and the element sizes
/// itself from its text and style. A fixed size also stops stretching that way.
struct GuiLayoutOptions {
  float width = -1;   ///< (pixels)
  float height = -1;  ///< (pixels)

  static constexpr GuiLayoutOptions Size(float width, float height) { return {width, height}; }
  static constexpr GuiLayoutOptions Width(float width) { return {width, -1}; }
  static constexpr GuiLayoutOptions Height(float height) { return {-1, height}; }
};

}  // namespace platform
