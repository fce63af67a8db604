/*
 * Builds the 4x4 transforms that place objects, view them from a camera and project them to clip
 * space, and applies, multiplies and inverts them. The builders write into a matrix that starts as
 * zeros or as the identity, so they set only the elements that differ. Points are columns with an
 * implied w of 1, which is why translation sits in column 3 and the rightmost factor of a product
 * acts first. No function here changes its operands; each returns a new value.
 */
#include "core/Matrix4x4.h"

#include "core/Assert.h"
#include "core/Mathf.h"

namespace core {

Matrix4x4 Matrix4x4::Identity() {
  Matrix4x4 r;
  r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 position) {
  Matrix4x4 r = Identity();
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // Columns are the images of the world axes.
  const Vector3 right = q * Vector3::right();
  const Vector3 up = q * Vector3::up();
  const Vector3 forward = q * Vector3::forward();
  // The identity supplies the zero translation and the (0, 0, 0, 1) bottom row, since the loop
  // fills only the upper 3x3 block.
  Matrix4x4 r = Identity();
  const Vector3 columns[3] = {right, up, forward};
  for (int c = 0; c < 3; ++c) {
    r(0, c) = columns[c].x;
    r(1, c) = columns[c].y;
    r(2, c) = columns[c].z;
  }
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  Matrix4x4 r;
  r(0, 0) = scale.x;
  r(1, 1) = scale.y;
  r(2, 2) = scale.z;
  // The matrix starts as zeros, so this element is needed to keep w at 1; without it MultiplyPoint
  // would divide by 0.
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // Translate * Rotate * Scale written out: every mesh asks for this every frame, and the two
  // full products it replaces only ever add zeros to these terms.
  Matrix4x4 r = Rotate(rotation);
  const float s[3] = {scale.x, scale.y, scale.z};
  // Scaling whole columns equals multiplying by Scale on the right, so the stretch follows the
  // object's own axes before it turns. A scale of (2, 1, 1) doubles column 0 only, the image of
  // the x axis.
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 3; ++row) r(row, c) *= s[c];
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

// With a 90 degree field of view and an aspect of 2, focal is 1 / tan(45 degrees) = 1 and x is
// scaled by 0.5. With near 1 and far 3, A is 2 and B is -3: z = 1 gives -1 / 1 = -1, and z = 3
// gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  PARKING_ASSERT(fovYDegrees > 0.0f && fovYDegrees < 180.0f && aspect > 0.0f,
                 "a perspective was asked for with a field of view outside 0 to 180 degrees or an aspect of 0 or less");
  PARKING_ASSERT(nearPlane > 0.0f && farPlane > nearPlane,
                 "a perspective was asked for with a near plane of 0 or less, or a far plane not beyond it");
  const float focal = 1.0f / Mathf::Tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  const float depth = farPlane - nearPlane;
  Matrix4x4 r;
  r(0, 0) = focal / aspect;
  r(1, 1) = focal;
  // z_clip = A z + B with w_clip = z: A near + B = -near and A far + B = far.
  r(2, 2) = (farPlane + nearPlane) / depth;
  r(2, 3) = -2.0f * farPlane * nearPlane / depth;
  // Copies camera-space z into w, while r(3, 3) stays 0; the later divide by w is what makes
  // distant things smaller.
  r(3, 2) = 1.0f;
  return r;
}

// Each axis gets a scale of 2 / size and a shift that centres the box. For left 0 and right 800, x
// = 0 lands on -1 and x = 800 on 1. The check refuses only equal sides, so bottom 600 with top 0
// is accepted and gives a negative y scale.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  PARKING_ASSERT(right != left && top != bottom && farPlane != nearPlane,
                 "an orthographic projection was asked for with an empty box (two equal sides)");
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (farPlane - nearPlane);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
  // The inverse of the camera's own placement: move back, then turn back.
  return Rotate(Quaternion::Inverse(rotation)) * Translate(-position);
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  return WorldToCamera(eye, Quaternion::LookRotation(target - eye, up));
}

// Needs a nonzero w. Under Perspective w is the camera-space z, so points level with the camera
// must be dropped before this call.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const std::array<float, 4> h = MultiplyHomogeneous(p);
  const float inv = 1.0f / h[3];
  return {h[0] * inv, h[1] * inv, h[2] * inv};
}

// Ignores the bottom row, so it matches MultiplyPoint only when that row is (0, 0, 0, 1), as it is
// for TRS but not for Perspective.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

std::array<float, 4> Matrix4x4::MultiplyHomogeneous(Vector3 p) const {
  std::array<float, 4> h{};
  for (int row = 0; row < 4; ++row) {
    const Matrix4x4& a = *this;
    h[row] = a(row, 0) * p.x + a(row, 1) * p.y + a(row, 2) * p.z + a(row, 3);
  }
  return h;
}

namespace {

// The 2x2 minors of the top two rows (s) and of the bottom two rows (c), shared by the
// determinant and the inverse (Laplace expansion along row pairs).
struct Minors {
  // Both sets number the column pairs alike: 0 is columns 0 and 1, then 0-2, 0-3, 1-2, 1-3 and
  // 2-3.
  float s0, s1, s2, s3, s4, s5;
  float c0, c1, c2, c3, c4, c5;
  float det;
};

Minors ComputeMinors(const Matrix4x4& a) {
  Minors k{};
  k.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  k.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  k.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  k.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  k.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  k.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  k.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  k.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  k.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  k.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  k.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  k.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  // Each top minor meets the bottom minor of the two columns it leaves out, so the indices add up
  // to 5. For Scale(2, 3, 4), s0 is 6 and c5 is 4, the rest cancel, and the determinant is 24.
  k.det = k.s0 * k.c5 - k.s1 * k.c4 + k.s2 * k.c3 + k.s3 * k.c2 - k.s4 * k.c1 + k.s5 * k.c0;
  return k;
}

}  // namespace

float Matrix4x4::determinant() const { return ComputeMinors(*this).det; }

Matrix4x4 Matrix4x4::inverse() const {
  const Matrix4x4& a = *this;
  const Minors k = ComputeMinors(a);
  Matrix4x4 r;
  // Only an exact 0 stops here, with r still all zeros; a tiny determinant goes on and gives very
  // large elements.
  if (k.det == 0.0f) return r;
  const float d = 1.0f / k.det;
  // Each element is a transposed cofactor over the determinant. Columns 0 and 1 of the result use
  // the c minors, columns 2 and 3 the s minors. For Scale(2, 3, 4) this one is 3 * 4 / 24 = 0.5.
  r(0, 0) = (a(1, 1) * k.c5 - a(1, 2) * k.c4 + a(1, 3) * k.c3) * d;
  r(0, 1) = (-a(0, 1) * k.c5 + a(0, 2) * k.c4 - a(0, 3) * k.c3) * d;
  r(0, 2) = (a(3, 1) * k.s5 - a(3, 2) * k.s4 + a(3, 3) * k.s3) * d;
  r(0, 3) = (-a(2, 1) * k.s5 + a(2, 2) * k.s4 - a(2, 3) * k.s3) * d;
  r(1, 0) = (-a(1, 0) * k.c5 + a(1, 2) * k.c2 - a(1, 3) * k.c1) * d;
  r(1, 1) = (a(0, 0) * k.c5 - a(0, 2) * k.c2 + a(0, 3) * k.c1) * d;
  r(1, 2) = (-a(3, 0) * k.s5 + a(3, 2) * k.s2 - a(3, 3) * k.s1) * d;
  r(1, 3) = (a(2, 0) * k.s5 - a(2, 2) * k.s2 + a(2, 3) * k.s1) * d;
  r(2, 0) = (a(1, 0) * k.c4 - a(1, 1) * k.c2 + a(1, 3) * k.c0) * d;
  r(2, 1) = (-a(0, 0) * k.c4 + a(0, 1) * k.c2 - a(0, 3) * k.c0) * d;
  r(2, 2) = (a(3, 0) * k.s4 - a(3, 1) * k.s2 + a(3, 3) * k.s0) * d;
  r(2, 3) = (-a(2, 0) * k.s4 + a(2, 1) * k.s2 - a(2, 3) * k.s0) * d;
  r(3, 0) = (-a(1, 0) * k.c3 + a(1, 1) * k.c1 - a(1, 2) * k.c0) * d;
  r(3, 1) = (a(0, 0) * k.c3 - a(0, 1) * k.c1 + a(0, 2) * k.c0) * d;
  r(3, 2) = (-a(3, 0) * k.s3 + a(3, 1) * k.s1 - a(3, 2) * k.s0) * d;
  r(3, 3) = (a(2, 0) * k.s3 - a(2, 1) * k.s1 + a(2, 2) * k.s0) * d;
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) r(column, row) = (*this)(row, column);
  }
  return r;
}

bool Matrix4x4::Approximately(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
  for (int i = 0; i < 16; ++i) {
    // The tolerance is absolute, unlike that of Mathf::Approximately, so large translations need a
    // larger one passed in.
    if (Mathf::Abs(a.m[i] - b.m[i]) > tolerance) return false;
  }
  return true;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // Sums go into a separate matrix, so both operands stay intact while they are read.
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int i = 0; i < 4; ++i) sum += a(row, i) * b(i, column);
      r(row, column) = sum;
    }
  }
  return r;
}

}  // namespace core
