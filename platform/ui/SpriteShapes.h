#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Vector2.h"
#include "platform/ui/Rect.h"

namespace platform {

/// A sprite drawn as flat triangles instead of a picture: sharp at any size and cheap to
/// fill. Corners are in a unit square, (0, 0) bottom-left to (1, 1) top-right.
struct SpriteShape {
  struct Triangle {
    core::Vector2 a, b, c;
    float shade = 1;  ///< the image's colour times this (1 as given, above 1 lighter)
  };
  std::vector<Triangle> triangles;
  /// Off: the square is fitted into the largest centred square of the image, so a round
  /// shape stays round. On: the image's rectangle is filled, each half of the square held
  /// to its own edges and only the middle stretched, so rounded corners keep their shape
  /// on a long button. No corner of such a shape may lie on a centre line.
  bool stretches = false;

  /// Where `point` of the unit square lands in `rect` (pixels), the whole turned
  /// `degrees` anticlockwise about the rectangle's centre.
  core::Vector2 Place(core::Vector2 point, const Rect& rect, float degrees) const;
};

/// The game's shape sprites by the name an `Image` gives in `sprite`.
class SpriteShapes {
 public:
  /// "SteeringWheel": a rim with a light mark at the top, three spokes and a hub.
  /// "Arrow": a thick arrow pointing up (turn the image to point it elsewhere).
  /// Icons: "Pause", "Cog", "Camera", "Skip", "Home", "Replay", "Next", "Lock", "Coin",
  /// "Star", "Close", "Heart", "Play" (a triangle pointing right), "Cross" (a close cross
  /// whose strokes meet without a gap), "Eye" (a view to choose).
  /// "HeartLeft" and "HeartRight": the two sides of a heart broken along a jagged crack;
  /// side by side they make the whole heart again.
  /// "Rounded" followed by a whole percent from 1 to 49 (see `RoundedRect`).
  /// Null for any other name.
  static const SpriteShape* Find(std::string_view name);
  /// The name of a rectangle whose corners are rounded with `radius` on an image of
  /// `size` (both in the same units): the radius is kept to whole percents of the shorter
  /// side, at most just under half of it (a pill).
  static std::string RoundedRect(float radius, core::Vector2 size);
};

}  // namespace platform
