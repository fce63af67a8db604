#pragma once

#include <cmath>
#include <limits>

/// Scalar helpers shared by the whole game.
///
/// Angles are in degrees unless a name says radians; the trigonometric wrappers
/// (Sin, Cos, ...) take and return radians like the standard library.
namespace core::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
/// The tolerance Approximately works at: relative for large values, absolute near zero.
inline constexpr float Epsilon = 1e-6f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }

/// 1 for zero and positive values, -1 for negative ones (never 0, so it can scale a step).
inline constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

inline constexpr float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
inline constexpr int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

/// a + (b - a) * t with t clamped to [0, 1], so easing never overshoots its goal.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

/// Where v sits between a and b as a fraction in [0, 1]; 0 when a == b (no range to measure).
inline constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

/// True when a and b differ by less than Epsilon, scaled by their size.
inline constexpr bool Approximately(float a, float b) {
  return Abs(b - a) <= Max(Epsilon * Max(Abs(a), Abs(b)), Epsilon);
}

inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float v, float p) { return std::pow(v, p); }
inline float Exp(float v) { return std::exp(v); }
inline float Log(float v) { return std::log(v); }
inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
/// Halves round away from zero.
inline float Round(float v) { return std::round(v); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }

inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float v) { return std::asin(v); }
inline float Acos(float v) { return std::acos(v); }
inline float Atan(float v) { return std::atan(v); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }

/// Wraps t into [0, length); length must be positive.
inline float Repeat(float t, float length) {
  float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on length for tiny negative t; that is the same place as 0.
  if (r >= length || r < 0.0f) r = 0.0f;
  return r;
}

/// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
  const float r = Repeat(t, length * 2.0f);
  return length - Abs(r - length);
}

/// The shortest turn from current to target, in (-180, 180] degrees.
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

/// Lerp for angles in degrees: takes the short way round, t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

/// Steps current toward target by at most maxDelta, landing exactly on target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

/// MoveTowards for angles in degrees, along the short way round.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

/// Hermite ease between from and to, t clamped to [0, 1]: starts and ends with zero slope.
inline constexpr float SmoothStep(float from, float to, float t) {
  const float c = Clamp01(t);
  return from + (to - from) * (c * c * (3.0f - 2.0f * c));
}

}  // namespace core::Mathf
