#pragma once

/// Pulls the camera back as its target speeds up, so a fast car keeps more road in view.
class ZoomOutOnMotionEffect {
 public:
  bool enabled = true;
  float startSpeed = 10;          ///< above this the distance starts to grow (m/s)
  float capSpeed = 15;            ///< the growth is full from here on (m/s)
  float startDistanceRatio = 0;   ///< extra distance just above `startSpeed`, as a fraction
  float capDistanceRatio = 0.3f;  ///< extra distance at and above `capSpeed`, as a fraction

  /// The factor the camera's distance is multiplied by at `speed` (m/s); 1 when off.
  float GetDistanceIncreaseForSpeed(float speed) const;
};
