/*
 * Turns a distance into a beep interval, settling the silent and held-tone cases before
 * interpolating.
 */
#include "level/SensorBeepTiming.h"

#include "core/Mathf.h"

float SensorBeepTiming::Interval(float distance) {
  if (!(distance <= kRange)) return kSilent;  // also NaN and infinity
  if (distance < kContinuous) return 0.0f;
  // At 1.4 m the fraction is 1.1 / 2.2 = 0.5, giving 0.36 s.
  return core::Mathf::Lerp(kFastest, kSlowest, core::Mathf::InverseLerp(kContinuous, kRange, distance));
}
