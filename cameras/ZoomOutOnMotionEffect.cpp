#include "cameras/ZoomOutOnMotionEffect.h"

#include "core/Mathf.h"

float ZoomOutOnMotionEffect::GetDistanceIncreaseForSpeed(float speed) const {
  if (!enabled) return 1;
  // Strictly above: at exactly the start speed the camera has not begun to pull back.
  if (speed > startSpeed) {
    const float t = core::Mathf::InverseLerp(startSpeed, capSpeed, speed);
    return 1 + core::Mathf::Lerp(startDistanceRatio, capDistanceRatio, t);
  }
  return 1;
}
