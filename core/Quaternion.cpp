#include "core/Quaternion.h"

#include <cmath>
#include <ostream>

#include "core/Mathf.h"

namespace core {

namespace {

// The rotation that carries the world axes onto these three orthonormal axes (the columns of
// a rotation matrix).
Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
  const float m00 = right.x, m01 = up.x, m02 = forward.x;
  const float m10 = right.y, m11 = up.y, m12 = forward.y;
  const float m20 = right.z, m21 = up.z, m22 = forward.z;
  // Divide by the largest of the four candidates so the square root never sees a
  // near-zero value.
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

// Wraps degrees into [0, 360).
float WrapDegrees(double degrees) {
  float wrapped = static_cast<float>(std::fmod(degrees, 360.0));
  if (wrapped < 0.0f) wrapped += 360.0f;
  // A tiny negative angle rounds up to exactly 360, which is 0. Adding 0 also turns -0 into 0.
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped + 0.0f;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = Mathf::Sin(half);
  return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, Vector3::up()) * AngleAxis(xDegrees, Vector3::right()) *
         AngleAxis(zDegrees, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  // Work in double: near the +-90 pitch poles yaw and roll come from ratios of small matrix
  // entries, and float rounding there would swing them by degrees.
  double qx = x, qy = y, qz = z, qw = w;
  const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (length == 0.0) return Vector3::zero();
  qx /= length;
  qy /= length;
  qz /= length;
  qw /= length;

  // Entries of the rotation matrix R = Ry * Rx * Rz (row, column):
  //   m12 = -sin(pitch), m02 / m22 = tan(yaw), m10 / m11 = tan(roll).
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  double pitch, yaw, roll;
  // A rotation built in float from a pitch of exactly 90 degrees lands about 1e-7 off the
  // pole; reading it as locked keeps the yaw the caller put in. The rotation lost by
  // dropping the roll is under 1e-5 radians.
  if (cosPitch < 1e-5) {
    pitch = m12 < 0.0 ? 90.0 : -90.0;
    // With roll 0, R = Ry * Rx and its first column is (cos yaw, 0, -sin yaw).
    yaw = std::atan2(-m20, m00) * kRad2Deg;
    roll = 0.0;
  } else {
    pitch = std::atan2(-m12, cosPitch) * kRad2Deg;
    yaw = std::atan2(m02, m22) * kRad2Deg;
    roll = std::atan2(m10, m11) * kRad2Deg;
  }
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  const Quaternion q = normalized();
  const float sinHalf = Vector3{q.x, q.y, q.z}.magnitude();
  degrees = WrapDegrees(2.0f * Mathf::Atan2(sinHalf, q.w) * Mathf::Rad2Deg);
  if (sinHalf < 1e-7f) {
    axis = Vector3::right();
  } else {
    axis = Vector3{q.x, q.y, q.z} / sinHalf;
  }
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  const float cosAngle = Vector3::Dot(a, b);
  if (cosAngle < -1.0f + 1e-6f) {
    // Opposite: any axis perpendicular to a works; prefer a horizontal one.
    Vector3 axis = Vector3::Cross(Vector3::up(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::right(), a);
    return AngleAxis(180.0f, axis);
  }
  // The half-way trick: (a x b, 1 + a.b) normalised is the rotation by the angle between
  // a and b about a x b, with no trigonometry.
  const Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + cosAngle});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  // Cross(up, forward) is the right axis in this left-handed world.
  const Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
  const Vector3 u = Vector3::Cross(f, r);
  return FromAxes(r, u, f);
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float sqr = Dot(q, q);
  if (sqr == 0.0f) return identity();
  return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The angle of the relative turn, from its half-angle sine and cosine: accurate even for
  // very small angles, where acos of the dot product loses most of its digits.
  const Quaternion r = Inverse(a) * b;
  const float sinHalf = Vector3{r.x, r.y, r.z}.magnitude();
  return 2.0f * Mathf::Atan2(sinHalf, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float length = Mathf::Sqrt(Dot(q, q));
  if (length < Mathf::Epsilon) return identity();
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  // q and -q are the same rotation; blending toward the one on a's side takes the short way.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float s = 1.0f - t;
  const float u = t * sign;
  return Normalize({a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosHalf = Dot(a, b);
  if (cosHalf < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosHalf = -cosHalf;
  }
  // Nearly the same rotation: the arc is a straight line to float precision, and sin of the
  // half angle would divide by almost nothing.
  if (cosHalf > 0.9995f) return LerpUnclamped(a, b, t);
  const float half = Mathf::Acos(cosHalf);
  const float sinHalf = Mathf::Sin(half);
  const float wa = Mathf::Sin((1.0f - t) * half) / sinHalf;
  const float wb = Mathf::Sin(t * half) / sinHalf;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle <= maxDegreesDelta || angle == 0.0f) return to;
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

bool Quaternion::Approximately(Quaternion a, Quaternion b, float toleranceDegrees) {
  return Angle(a, b) <= toleranceDegrees;
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
  return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace core
