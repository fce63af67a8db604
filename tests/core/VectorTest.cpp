#include <gtest/gtest.h>

#include <cmath>

#include "core/Vector2.h"
#include "core/Vector3.h"

namespace core {
namespace {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(Vector3, CrossFollowsTheWorldAxes) {
  // Left-handed world: up x forward is right, right x up is forward.
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3{1, 2, 3}, Vector3{4, 5, 6}), (Vector3{-3, 6, -3}));
}

TEST(Vector3, NormalizedKeepsTinyVectorsAtZero) {
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero());
  EXPECT_TRUE(Vector3::Approximately((Vector3{0, 3, 4}).normalized(), Vector3{0, 0.6f, 0.8f}));
  Vector3 v{2, 0, 0};
  v.Normalize();
  EXPECT_EQ(v, Vector3::right());
}

TEST(Vector3, AngleIsAccurateAndSafe) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::forward()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
  // A hundredth of a milliradian: acos of the dot product would read 0 here.
  EXPECT_NEAR(Vector3::Angle(Vector3{1, 0, 0}, Vector3{1, 1e-5f, 0}), 1e-5f * 57.29578f, 1e-6f);
  // Positive about up turns forward toward right, as a positive yaw does.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
}

TEST(Vector3, LerpClampsTheFactor) {
  const Vector3 a{0, 0, 0}, b{10, -10, 2};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{5, -5, 1}));
  EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), (Vector3{20, -20, 4}));
}

TEST(Vector3, SlerpTurnsByTheFractionOfTheAngle) {
  const Vector3 a = Vector3::right();
  const Vector3 b = Vector3::forward() * 3.0f;
  const Vector3 half = Vector3::Slerp(a, b, 0.5f);
  EXPECT_NEAR(Vector3::Angle(a, half), 45.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(half, b), 45.0f, 1e-3f);
  EXPECT_NEAR(half.magnitude(), 2.0f, 1e-5f);  // The length is averaged, not the vectors.
  EXPECT_NEAR(half.y, 0.0f, 1e-6f);            // Stays in the plane of a and b.
  EXPECT_NEAR(Vector3::Angle(a, Vector3::Slerp(a, b, 0.25f)), 22.5f, 1e-3f);
  EXPECT_TRUE(Vector3::Approximately(Vector3::Slerp(a, b, 7.0f), b));
  EXPECT_TRUE(Vector3::Approximately(Vector3::Slerp(a, b, -1.0f), a));
}

TEST(Vector3, SlerpHandlesDegenerateDirections) {
  // Parallel: only the length changes.
  EXPECT_TRUE(Vector3::Approximately(Vector3::Slerp(Vector3{1, 0, 0}, Vector3{3, 0, 0}, 0.5f), Vector3{2, 0, 0}));

  // Opposite: any turn is as short as any other; it must still be a quarter turn at half way,
  // level with the horizon, and arrive at b.
  const Vector3 a = Vector3::forward();
  const Vector3 b = Vector3::back() * 3.0f;
  const Vector3 half = Vector3::Slerp(a, b, 0.5f);
  ASSERT_TRUE(IsFinite(half));
  EXPECT_NEAR(Vector3::Angle(a, half), 90.0f, 1e-3f);
  EXPECT_NEAR(half.magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(half.y, 0.0f, 1e-6f);
  EXPECT_TRUE(Vector3::Approximately(Vector3::Slerp(a, b, 1.0f), b, 1e-5f));
  const Vector3 straightDown = Vector3::Slerp(Vector3::up(), Vector3::down(), 0.5f);
  ASSERT_TRUE(IsFinite(straightDown));
  EXPECT_NEAR(straightDown.magnitude(), 1.0f, 1e-5f);

  // Zero vectors have no direction: the length grows or shrinks along the other one.
  EXPECT_TRUE(Vector3::Approximately(Vector3::Slerp(Vector3::zero(), b, 0.5f), b * 0.5f));
  EXPECT_TRUE(Vector3::Approximately(Vector3::Slerp(a, Vector3::zero(), 0.25f), a * 0.75f));
  EXPECT_EQ(Vector3::Slerp(Vector3::zero(), Vector3::zero(), 0.5f), Vector3::zero());
}

TEST(Vector3, ProjectionsAndLimits) {
  const Vector3 v{3, 4, 5};
  EXPECT_EQ(Vector3::Project(v, Vector3{0, 2, 0}), (Vector3{0, 4, 0}));
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), (Vector3{3, 0, 5}));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(Vector3::Approximately(Vector3::ClampMagnitude(Vector3{0, 3, 4}, 1.0f), Vector3{0, 0.6f, 0.8f}));
  EXPECT_EQ(Vector3::ClampMagnitude(v, 100.0f), v);
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), v, 100.0f), v);  // Lands exactly, no overshoot.
  EXPECT_TRUE(Vector3::Approximately(Vector3::MoveTowards(Vector3::zero(), Vector3{0, 0, 10}, 2.0f), Vector3{0, 0, 2}));
  EXPECT_EQ(Vector3::Scale(v, Vector3{2, 0, -1}), (Vector3{6, 0, -5}));
}

TEST(Vector2, BasicsAndConversions) {
  EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
  EXPECT_FLOAT_EQ((Vector2{3, 4}).magnitude(), 5.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);  // Counter-clockwise.
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::down()), 90.0f);
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
  EXPECT_EQ(Vector2::Lerp(Vector2{0, 0}, Vector2{4, 2}, 2.0f), (Vector2{4, 2}));
  EXPECT_EQ(Vector3::FromVector2(Vector2{1, 2}), (Vector3{1, 2, 0}));
  EXPECT_EQ((Vector3{1, 2, 3}).ToVector2(), (Vector2{1, 2}));
  EXPECT_EQ((Vector3{1, 2, 3}).xz(), (Vector2{1, 3}));
}

}  // namespace
}  // namespace core
