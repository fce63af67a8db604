#pragma once

#include <iosfwd>

#include "core/Vector3.h"

namespace core {

/// A rotation, stored as a unit quaternion {x, y, z, w}.
///
/// World axes are x right, y up, z forward (left-handed); angles are in degrees.
/// A positive angle about an axis turns the way these facts show:
///   - +90 about y (yaw) turns forward into right: steering right is positive yaw;
///   - +90 about x (pitch) turns forward into down: a positive pitch looks down;
///   - +90 about z (roll) turns right into up.
/// Euler angles apply roll (z) first, then pitch (x), then yaw (y).
/// `Quaternion{}` is the identity. Functions that take a rotation expect a unit
/// quaternion, except Normalize and normalized.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  /// The rotation by `degrees` about `axis` (normalised here; a zero axis gives identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Roll z, then pitch x, then yaw y:
  /// AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// The Euler angles (degrees, each in [0, 360)) that Euler turns back into this rotation.
  /// At a pitch of +-90 degrees yaw and roll turn about the same axis; all of it is read as
  /// yaw, with roll 0.
  Vector3 eulerAngles() const;
  /// Angle in degrees, [0, 360), and unit axis; identity gives 0 about right (1, 0, 0).
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  /// The shortest rotation that turns direction `from` into direction `to`. Zero vectors
  /// give identity; opposite vectors turn 180 degrees about an axis perpendicular to `from`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  /// The rotation whose forward axis (0, 0, 1) points along `forward` and whose up axis is as
  /// close to `up` as that allows. A zero forward gives identity; a forward parallel to `up`
  /// still gives a rotation with that forward (the shortest turn from world forward).
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());

  /// The undoing rotation (conjugate over squared length).
  static Quaternion Inverse(Quaternion q);
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// The angle in degrees, [0, 180], of the turn from a to b.
  static float Angle(Quaternion a, Quaternion b);
  /// Unit-length copy; a zero quaternion gives identity.
  static Quaternion Normalize(Quaternion q);
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  /// Normalised linear blend, t clamped to [0, 1], the short way round. Cheap; the turn rate
  /// is not constant, which easing (a fixed fraction per step) does not notice.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Constant-rate blend along the short arc, t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Turns `from` toward `to` by at most maxDegreesDelta, landing exactly on `to`.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  /// True when a and b are the same rotation within toleranceDegrees (q and -q are the same
  /// rotation).
  static bool Approximately(Quaternion a, Quaternion b, float toleranceDegrees = 1e-3f);
};

/// Hamilton product: `a * b` turns by b first, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }

/// Turns v by the (unit) rotation q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w(u x v) + 2u x (u x v), with u the vector part of q.
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

/// Exact comparison of the four numbers; use Quaternion::Approximately for rotations.
constexpr bool operator==(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace core
