#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/Matrix4x4.h"

namespace core {
namespace {

// Inside OpenGL's clip volume: in front of the camera and within -w..w on every axis.
bool InsideClipSpace(const std::array<float, 4>& c) {
  const float w = c[3];
  return w > 0.0f && -w <= c[0] && c[0] <= w && -w <= c[1] && c[1] <= w && -w <= c[2] && c[2] <= w;
}

TEST(Matrix4x4, StoresColumnsContiguouslyForOpenGL) {
  const Matrix4x4 t = Matrix4x4::Translate(Vector3{1, 2, 3});
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
}

TEST(Matrix4x4, TRSScalesThenTurnsThenMoves) {
  const Vector3 position{5, -1, 2};
  const Quaternion rotation = Quaternion::Euler(20, 130, -15);
  const Vector3 scale{2, 0.5f, 3};
  const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
  const Vector3 p{1, 2, -3};
  const Vector3 expected = position + rotation * Vector3::Scale(scale, p);
  EXPECT_TRUE(Vector3::Approximately(trs.MultiplyPoint3x4(p), expected, 1e-4f));
  EXPECT_TRUE(Vector3::Approximately(trs.MultiplyPoint(p), expected, 1e-4f));
  // Directions ignore the translation.
  EXPECT_TRUE(Vector3::Approximately(trs.MultiplyVector(p), rotation * Vector3::Scale(scale, p), 1e-4f));
}

// Drawn poses and saved pictures must not move by a rounding: the written-out TRS gives
// the very floats of the three matrices multiplied.
TEST(Matrix4x4, TRSIsTheProductOfItsThreeMatricesToTheBit) {
  const struct {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  } poses[] = {
      {{5, -1, 2}, Quaternion::Euler(20, 130, -15), {2, 0.5f, 3}},
      {{-0.1f, 1e4f, 3.3f}, Quaternion::Euler(-89, 0.5f, 179), {1, 1, 1}},
      {{0, 0, 0}, Quaternion::identity(), {-1, 0.25f, 1e-3f}},
  };
  for (const auto& pose : poses) {
    const Matrix4x4 written = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
    const Matrix4x4 product =
        Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(pose.rotation) * Matrix4x4::Scale(pose.scale);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(written.m[i], product.m[i]) << "element " << i;
  }
}

TEST(Matrix4x4, InverseRoundTrips) {
  const Matrix4x4 model = Matrix4x4::TRS(Vector3{3, 1, -7}, Quaternion::Euler(-30, 75, 10), Vector3{1.5f, 2, 0.25f});
  const Matrix4x4 view = Matrix4x4::LookAt(Vector3{0, 4, -10}, Vector3::zero());
  const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
  // A full projective matrix, so the general inverse is needed, not the rigid shortcut.
  for (const Matrix4x4& m : {model, view, projection * view * model}) {
    EXPECT_TRUE(Matrix4x4::Approximately(m * m.inverse(), Matrix4x4::Identity(), 1e-4f));
    EXPECT_TRUE(Matrix4x4::Approximately(m.inverse() * m, Matrix4x4::Identity(), 1e-4f));
  }
  const Vector3 p{0.5f, -2, 4};
  EXPECT_TRUE(Vector3::Approximately(model.inverse().MultiplyPoint3x4(model.MultiplyPoint3x4(p)), p, 1e-4f));
  EXPECT_FLOAT_EQ(model.determinant(), 1.5f * 2.0f * 0.25f);
  EXPECT_EQ(Matrix4x4::Scale(Vector3{1, 0, 1}).inverse(), Matrix4x4{});  // Singular: zero matrix.
  EXPECT_EQ(model.transpose().transpose(), model);
}

TEST(Matrix4x4, PerspectiveMapsTheViewFrustumIntoClipSpace) {
  const float nearPlane = 0.3f, farPlane = 100.0f;
  const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 2.0f, nearPlane, farPlane);
  // The camera looks down +z; a point a little off-centre in front of it is visible.
  EXPECT_TRUE(InsideClipSpace(projection.MultiplyHomogeneous(Vector3{1, -0.5f, 10})));
  EXPECT_FALSE(InsideClipSpace(projection.MultiplyHomogeneous(Vector3{0, 0, -10})));  // behind
  EXPECT_FALSE(InsideClipSpace(projection.MultiplyHomogeneous(Vector3{0, 0, 200})));  // past far
  EXPECT_FALSE(InsideClipSpace(projection.MultiplyHomogeneous(Vector3{0, 10, 10})));  // above 30 degrees
  EXPECT_FALSE(InsideClipSpace(projection.MultiplyHomogeneous(Vector3{12, 0, 10})));  // right of view
  // Near lands on -1 and far on +1, so nearer points get smaller depths.
  EXPECT_NEAR(projection.MultiplyPoint(Vector3{0, 0, nearPlane}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(projection.MultiplyPoint(Vector3{0, 0, farPlane}).z, 1.0f, 1e-4f);
  // Right stays right and up stays up on screen (no mirroring).
  const Vector3 ndc = projection.MultiplyPoint(Vector3{1, 1, 10});
  EXPECT_GT(ndc.x, 0.0f);
  EXPECT_GT(ndc.y, 0.0f);
  // The top edge of a 60 degree view is 30 degrees above the axis.
  EXPECT_NEAR(projection.MultiplyPoint(Vector3{0, 10 * std::tan(0.5235988f), 10}).y, 1.0f, 1e-5f);
}

TEST(Matrix4x4, LookAtPutsTheTargetStraightAhead) {
  const Vector3 eye{0, 5, -10};
  const Matrix4x4 view = Matrix4x4::LookAt(eye, Vector3::zero());
  const Vector3 target = view.MultiplyPoint3x4(Vector3::zero());
  EXPECT_TRUE(Vector3::Approximately(target, Vector3{0, 0, eye.magnitude()}, 1e-4f));
  EXPECT_GT(view.MultiplyPoint3x4(Vector3{0, 1, 0}).y, 0.0f);  // world up is up on screen
  EXPECT_GT(view.MultiplyPoint3x4(Vector3{1, 0, 0}).x, 0.0f);  // world right is right
  // Same camera through WorldToCamera: the camera's own position is the origin.
  const Matrix4x4 same = Matrix4x4::WorldToCamera(eye, Quaternion::LookRotation(-eye));
  EXPECT_TRUE(Matrix4x4::Approximately(view, same));
  EXPECT_TRUE(Vector3::Approximately(same.MultiplyPoint3x4(eye), Vector3::zero(), 1e-5f));
}

TEST(Matrix4x4, OrthoMapsTheBoxCornersToTheClipCube) {
  const Matrix4x4 ortho = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  EXPECT_TRUE(Vector3::Approximately(ortho.MultiplyPoint(Vector3{0, 0, -1}), Vector3{-1, -1, -1}));
  EXPECT_TRUE(Vector3::Approximately(ortho.MultiplyPoint(Vector3{800, 600, 1}), Vector3{1, 1, 1}));
  EXPECT_TRUE(Vector3::Approximately(ortho.MultiplyPoint(Vector3{400, 300, 0}), Vector3::zero()));
}

}  // namespace
}  // namespace core
