#pragma once

#include <iosfwd>

#include "core/Vector2.h"

namespace core {

/// A 3D vector: positions, directions, velocities, Euler angles.
///
/// World axes: x right, y up, z forward (left-handed). Plain aggregate: `Vector3{1, 2, 3}`
/// and `Vector3{}` (zero) both work.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  /// (v.x, v.y, z): a screen or UI position lifted into 3D.
  static constexpr Vector3 FromVector2(Vector2 v, float z = 0.0f) { return {v.x, v.y, z}; }
  /// (x, y): drops z.
  constexpr Vector2 ToVector2() const { return {x, y}; }
  /// (x, z): the position on the ground plane, seen from above.
  constexpr Vector2 xz() const { return {x, z}; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const;
  /// Unit-length copy; vectors shorter than 1e-5 give zero, since they have no usable direction.
  Vector3 normalized() const;
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// (a.y*b.z - a.z*b.y, a.z*b.x - a.x*b.z, a.x*b.y - a.y*b.x); Cross(up, forward) is right.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  /// Component-wise product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  /// a + (b - a) * t, t clamped to [0, 1].
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  /// Turns a toward b by the fraction t (clamped to [0, 1]) of the angle between them, and
  /// interpolates the length linearly. Opposite vectors turn through a direction
  /// perpendicular to a (horizontal when a is not vertical); when either vector is zero
  /// there is no angle to turn through and the result is the straight Lerp.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  /// Unsigned angle in degrees, [0, 180]; 0 when either vector is zero.
  static float Angle(Vector3 from, Vector3 to);
  /// Angle in degrees in [-180, 180], positive when turning from `from` to `to` is a
  /// positive rotation about `axis` (as Quaternion::AngleAxis turns).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  /// The part of v along onNormal; zero when onNormal is zero.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  /// The part of v lying in the plane through the origin with this normal.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  /// Mirror of direction about the plane with this (unit) normal.
  static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
    const float d = -2.0f * Dot(normal, direction);
    return {direction.x + normal.x * d, direction.y + normal.y * d, direction.z + normal.z * d};
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  /// Steps current toward target by at most maxDistanceDelta, landing exactly on target.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  /// True when the two points are within `tolerance` of each other (world units).
  static bool Approximately(Vector3 a, Vector3 b, float tolerance = 1e-5f);

  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
/// Exact comparison; use Vector3::Approximately for computed values.
constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

std::ostream& operator<<(std::ostream& out, Vector3 v);

}  // namespace core
