#pragma once

#include "platform/Color.h"
#include "platform/Mesh.h"

/// A drawn wheel with its axle along x, centred on the origin: a faceted tyre and, on both
/// faces, a rim whose spokes alternate light and dark so a player sees it turn.
class CarWheelMesh {
 public:
  /// Even, so a corner of the tread touches the ground; every third segment of the rim is a
  /// dark gap: six spokes.
  static constexpr int kSegments = 18;
  /// Fewer facets for the parked cars, seen from further off and many to a course.
  static constexpr int kParkedSegments = 12;
  static platform::Mesh Build(float radius, float width, platform::Color tyre,
                              platform::Color rim = {0.75f, 0.76f, 0.78f, 1}, int segments = kSegments);
};
