#pragma once

#include <array>

#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace core {

/// A 4x4 float matrix in column-major order, ready to hand to OpenGL as it is.
///
/// Element (row r, column c) lives at m[c * 4 + r]; points are columns, so `A * B * p`
/// applies B first. Camera space matches the world's hand: x right, y up, z forward, the
/// camera looking down +z. Projections map it to OpenGL clip space (x, y, z in [-w, w]) with
/// w = the distance in front of the camera, so the near plane lands on z = -1 and the far
/// plane on z = +1 and the default depth test (less) keeps the nearest surface. No axis is
/// mirrored on the way, so front faces keep the winding they have on screen.
struct Matrix4x4 {
  std::array<float, 16> m{};  ///< Column-major; zero by default.

  static Matrix4x4 Identity();
  static Matrix4x4 Translate(Vector3 position);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  /// Translation * rotation * scale: scales, then turns, then moves.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

  /// Perspective projection. fovYDegrees is the full vertical field of view, aspect is width
  /// over height, nearPlane and farPlane are positive distances in front of the camera.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  /// Orthographic projection of the camera-space box [left, right] x [bottom, top] x
  /// [nearPlane, farPlane] onto clip space. UI can pass top < bottom to have y grow downwards.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  /// World to camera (the view matrix) of a camera placed at `position`, turned by `rotation`.
  static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);
  /// World to camera of a camera at `eye` looking at `target`, its up as close to `up` as
  /// the view direction allows (Quaternion::LookRotation).
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

  float operator()(int row, int column) const { return m[column * 4 + row]; }
  float& operator()(int row, int column) { return m[column * 4 + row]; }
  const float* data() const { return m.data(); }

  /// Full 4x4 product with w = 1, then divided by the resulting w (for projections).
  Vector3 MultiplyPoint(Vector3 point) const;
  /// The affine part only (rotation, scale, translation): faster, no divide.
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  /// Rotation and scale only: for directions, which must not move.
  Vector3 MultiplyVector(Vector3 direction) const;
  /// (x, y, z, w) of this matrix times (point, 1), before any divide: clip coordinates when
  /// this is a projection.
  std::array<float, 4> MultiplyHomogeneous(Vector3 point) const;

  float determinant() const;
  /// The general inverse; a singular matrix (determinant 0) gives the zero matrix.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

  /// True when every element is within `tolerance` of the other's.
  static bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
/// Exact comparison of all sixteen elements.
inline bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace core
