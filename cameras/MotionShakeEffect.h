#pragma once

#include "core/Vector3.h"

/// A small sideways and vertical sway of the camera that grows with the target's speed.
///
/// The sway follows game time, so it stops with the time scale and never depends on the
/// frame rate.
class MotionShakeEffect {
 public:
  bool enabled = true;    ///< tested by the camera before it applies the shake, not by `Update`
  float startSpeed = 10;  ///< slowest speed that shakes (m/s)
  float capSpeed = 15;    ///< the amplitudes are full from here on (m/s)

  // Vertical
  float verticalStartIntensity = 0.02f;  ///< amplitude at `startSpeed` (m)
  float verticalCapIntensity = 0.05f;    ///< amplitude at and above `capSpeed` (m)
  float verticalSpeed = 15;              ///< angular frequency (radians per second)
  float verticalPhase = 0.5f;            ///< in units of pi, 0 to 2

  // Horizontal
  float horizontalStartIntensity = 0.03f;  ///< amplitude at `startSpeed` (m)
  float horizontalCapIntensity = 0.07f;    ///< amplitude at and above `capSpeed` (m)
  float horizontalSpeed = 7.5f;            ///< angular frequency (radians per second)
  float horizontalPhase = 0;               ///< in units of pi, 0 to 2

  /// The displacement at `speed` (m/s) now: x sideways, y up, z 0. Reads the running
  /// engine's game time (0 without an engine); `deltaTime` does not change the result.
  core::Vector3 Update(float speed, float deltaTime) const;
  /// The displacement at `speed` at game time `gameTime` (seconds).
  core::Vector3 DisplacementAt(float speed, double gameTime) const;
};
