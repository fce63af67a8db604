#pragma once

#include "platform/Color.h"

/// A horizontal ring around the ring-orbit camera's target, on which the camera can sit.
class OrbitRing {
 public:
  float radius = 3;                                ///< across the orbit axis, from the target (m)
  float height = 2.5f;                             ///< above the target along the orbit axis; may be negative (m)
  platform::Color color = platform::Color::red();  ///< editor guides only

  OrbitRing() = default;
  OrbitRing(float radius, float height, platform::Color color);
  /// A ring worked out while running; green tells it apart from the authored ones.
  OrbitRing(float radius, float height);

  /// Straight distance from the target to any point of the ring.
  float GetBorderDistanceToReference() const;
};
