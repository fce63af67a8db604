#pragma once

/// How often the parking sensors beep for the distance from the rear bumper to the nearest
/// barrier behind it. Nothing beyond `kRange`; inside it the time from one beep to the next
/// shrinks in a straight line with the distance, from `kSlowest` at `kRange` to `kFastest`
/// at `kContinuous`; nearer than that the tone holds. A straight line is what a driver reads
/// best: every step back quickens the beeps by the same amount.
struct SensorBeepTiming {
  static constexpr float kRange = 2.5f;       ///< (m)
  static constexpr float kContinuous = 0.3f;  ///< (m)
  static constexpr float kSlowest = 0.6f;     ///< (s, beep start to beep start)
  static constexpr float kFastest = 0.12f;    ///< (s)
  static constexpr float kSilent = -1.0f;     ///< what `Interval` returns out of range

  /// Seconds from one beep's start to the next for `distance` metres; 0 for the held tone;
  /// `kSilent` beyond the range (or for no barrier found: an infinite distance).
  static float Interval(float distance);
};
