#include "core/Vector3.h"

#include <ostream>

#include "core/Mathf.h"

namespace core {

namespace {
// Below this length a vector has no direction we can trust.
constexpr float kNormalizeThreshold = 1e-5f;

// Any unit vector perpendicular to the unit vector n. Prefers the horizontal one, so an
// about-turn of a level direction swings round through the horizon, not over the top.
Vector3 AnyPerpendicular(Vector3 n) {
  Vector3 p = Vector3::Cross(Vector3::up(), n);
  if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(Vector3::right(), n);
  return p.normalized();
}
}  // namespace

float Vector3::magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  if (length <= kNormalizeThreshold) return zero();
  return *this / length;
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (b - a).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  const float lengthA = a.magnitude();
  const float lengthB = b.magnitude();
  if (lengthA <= kNormalizeThreshold || lengthB <= kNormalizeThreshold) return LerpUnclamped(a, b, t);

  const Vector3 from = a / lengthA;
  const Vector3 to = b / lengthB;
  const float cosAngle = Dot(from, to);
  // The unit direction in the a-b plane at 90 degrees from a, toward b.
  Vector3 toward = to - from * cosAngle;
  const float sinAngle = toward.magnitude();
  if (sinAngle > 1e-6f) {
    toward /= sinAngle;
  } else if (cosAngle > 0.0f) {
    // Same direction: only the length changes.
    return from * Mathf::LerpUnclamped(lengthA, lengthB, t);
  } else {
    toward = AnyPerpendicular(from);
  }
  const float turn = Mathf::Atan2(sinAngle, cosAngle) * t;
  const Vector3 direction = from * Mathf::Cos(turn) + toward * Mathf::Sin(turn);
  return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  // atan2 of the cross and dot products stays accurate for tiny and near-opposite angles,
  // and gives 0 for zero vectors instead of a NaN.
  return Mathf::Atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < 1e-12f) return zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / Mathf::Sqrt(sqr));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float distance = delta.magnitude();
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta * (maxDistanceDelta / distance);
}

bool Vector3::Approximately(Vector3 a, Vector3 b, float tolerance) {
  return (a - b).sqrMagnitude() <= tolerance * tolerance;
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace core
