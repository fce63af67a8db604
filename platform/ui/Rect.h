#pragma once

#include "core/Vector2.h"

namespace platform {

/// An axis-aligned rectangle on the screen: (x, y) is the bottom-left corner, in pixels.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr core::Vector2 min() const { return {x, y}; }
  constexpr core::Vector2 max() const { return {x + width, y + height}; }
  constexpr core::Vector2 size() const { return {width, height}; }
  constexpr core::Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  /// Left and bottom edges are inside, right and top edges are not, so a point on the
  /// border of two touching widgets belongs to exactly one. An empty rect holds nothing.
  constexpr bool Contains(core::Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  static constexpr Rect MinMax(core::Vector2 min, core::Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace platform
