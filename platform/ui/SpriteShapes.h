#pragma once

#include <string_view>
#include <vector>

#include "core/Vector2.h"

namespace platform {

/// A sprite drawn as flat triangles instead of a picture: sharp at any size and cheap to
/// fill. Corners are in a unit square, (0, 0) bottom-left to (1, 1) top-right.
struct SpriteShape {
  struct Triangle {
    core::Vector2 a, b, c;
    float shade = 1;  ///< the image's colour times this (1 as given, above 1 lighter)
  };
  std::vector<Triangle> triangles;
};

/// The game's shape sprites by the name an `Image` gives in `sprite`.
class SpriteShapes {
 public:
  /// "SteeringWheel": a rim with a light mark at the top, three spokes and a hub.
  /// "Arrow": a thick arrow pointing up (turn the image to point it elsewhere).
  /// Null for any other name.
  static const SpriteShape* Find(std::string_view name);
};

}  // namespace platform
