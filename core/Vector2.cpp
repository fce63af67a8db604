#include "core/Vector2.h"

#include <ostream>

#include "core/Mathf.h"

namespace core {

namespace {
// Below this length a vector has no direction we can trust.
constexpr float kNormalizeThreshold = 1e-5f;
}  // namespace

float Vector2::magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
  const float length = magnitude();
  if (length <= kNormalizeThreshold) return zero();
  return *this / length;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (b - a).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Vector2::Angle(Vector2 from, Vector2 to) { return Mathf::Abs(SignedAngle(from, to)); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // atan2 of the cross and dot products stays accurate for tiny and near-opposite angles,
  // and gives 0 for zero vectors instead of a NaN.
  const float cross = from.x * to.y - from.y * to.x;
  return Mathf::Atan2(cross, Dot(from, to)) * Mathf::Rad2Deg;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / Mathf::Sqrt(sqr));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float distance = delta.magnitude();
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta * (maxDistanceDelta / distance);
}

bool Vector2::Approximately(Vector2 a, Vector2 b, float tolerance) {
  return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << '(' << v.x << ", " << v.y << ')'; }

}  // namespace core
