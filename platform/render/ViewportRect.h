#pragma once

namespace platform {

/// Part of a render target, in fractions of its size from the bottom-left corner:
/// {0, 0, 1, 1} is all of it.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;

  friend constexpr bool operator==(ViewportRect, ViewportRect) = default;
};

}  // namespace platform
