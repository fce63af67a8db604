/*
 * Pins down the rotation conventions and the numerical limits of Quaternion. The tests rotate
 * known axes and compare where they land, so they hold whichever sign the four components carry,
 * since q and -q are the same rotation. Angles read back are compared through Mathf::DeltaAngle or
 * by rebuilding the rotation, because one rotation can have several sets of angles. Degenerate
 * input (zero vectors, opposite directions, pitch at the poles) must still give finite unit
 * results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/Mathf.h"
#include "core/Quaternion.h"

namespace core {
namespace {

// In degrees, for angles that went through float trigonometry and back.
constexpr float kDegreesTolerance = 1e-3f;

bool IsFinite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The dot product is the squared length, so its error is about twice that of the length: 1e-5 here
// allows a length off by about 5e-6. A NaN component makes the comparison false, so it fails too.
bool IsUnit(Quaternion q) { return std::abs(Quaternion::Dot(q, q) - 1.0f) < 1e-5f; }

TEST(Quaternion, PositiveAnglesTurnTheWorldAxesAsDocumented) {
  struct Case {
    Vector3 axis;
    Vector3 input;
    Vector3 expected;
  };
  const Case cases[] = {
      {Vector3::up(), Vector3::forward(), Vector3::right()},     // yaw right
      {Vector3::right(), Vector3::forward(), Vector3::down()},   // positive pitch looks down
      {Vector3::forward(), Vector3::right(), Vector3::up()},     // roll
      {Vector3{0, 5, 0}, Vector3::forward(), Vector3::right()},  // axis normalised inside
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Vector3::Approximately(Quaternion::AngleAxis(90.0f, c.axis) * c.input, c.expected))
        << c.axis << " " << c.input;
  }
  EXPECT_TRUE(Vector3::Approximately(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Vector3::Approximately(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(Vector3::Approximately(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
  // A zero axis has no direction to turn about, so the result must be exactly the identity and not
  // a division by zero.
  EXPECT_EQ(Quaternion::AngleAxis(30.0f, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst) {
  const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up());
  const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right());
  // pitch first: forward goes down, and yaw leaves down alone.
  EXPECT_TRUE(Vector3::Approximately((yaw * pitch) * Vector3::forward(), Vector3::down()));
  // yaw first: forward goes right, and pitch leaves right alone.
  EXPECT_TRUE(Vector3::Approximately((pitch * yaw) * Vector3::forward(), Vector3::right()));
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
  // This is the cosine of 30 degrees, about 0.866: the level part of a unit vector pitched down by
  // 30, whose vertical part is -0.5.
  const float s = std::sqrt(0.75f);
  // Pitch 30 down, then yaw 90 right: the nose points right and down.
  EXPECT_TRUE(Vector3::Approximately(Quaternion::Euler(30, 90, 0) * Vector3::forward(), Vector3{s, -0.5f, 0}));
  // Roll 90 takes right to up, then pitch 90 takes up to forward.
  EXPECT_TRUE(Vector3::Approximately(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward()));
  // Roll turns about the car's own length axis: the nose does not move.
  EXPECT_TRUE(Vector3::Approximately(Quaternion::Euler(20, 40, 75) * Vector3::forward(),
                                     Quaternion::Euler(20, 40, 0) * Vector3::forward()));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  // The rows at the poles in numbers: pitch 90 with yaw 30 and roll 40 gives 30 - 40 = -10, read
  // back as 350, while pitch -90 gives 30 + 40 = 70.
  const Case cases[] = {
      {{-10, 0, 0}, {350, 0, 0}},          {{0, -90, 0}, {0, 270, 0}},   {{10, 20, 30}, {10, 20, 30}},
      {{-45, -135, -60}, {315, 225, 300}}, {{0, 0, 0}, {0, 0, 0}},       {{89, 10, 20}, {89, 10, 20}},
      {{90, 30, 0}, {90, 30, 0}},          {{-90, 30, 0}, {270, 30, 0}},  // At the poles yaw is kept.
      {{90, 30, 40}, {90, 350, 0}},   // Pitch +90: roll folds into yaw as yaw - roll.
      {{-90, 30, 40}, {270, 70, 0}},  // Pitch -90: as yaw + roll.
  };
  for (const Case& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    // The range needs its own check, since DeltaAngle below would accept -10 or 360 just as well
    // as 350 or 0.
    for (float component : {e.x, e.y, e.z}) {
      EXPECT_TRUE(component >= 0.0f && component < 360.0f) << c.in << " read " << e;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.out.x), 0.0f, kDegreesTolerance) << c.in << " read " << e;
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.out.y), 0.0f, kDegreesTolerance) << c.in << " read " << e;
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.out.z), 0.0f, kDegreesTolerance) << c.in << " read " << e;
  }
}

TEST(Quaternion, EulerAnglesRoundTripToTheSameRotation) {
  // The fixed rows sit on and just beside pitch 90 and -90, where yaw and roll turn about the same
  // axis and small errors grow, and also cover angles beyond a full turn and tiny ones on either
  // side of zero.
  std::vector<Vector3> angles = {
      {0, 0, 0},     {180, 0, 0},        {0, 180, 0},      {0, 0, 180},        {90, 0, 0},           {-90, 0, 0},
      {90, 45, -45}, {-90, 200, 10},     {89.99f, 10, 20}, {89.9999f, 10, 20}, {-89.999f, 300, 170}, {90.001f, 5, 5},
      {270, 10, 10}, {450, -720, 1e-4f}, {-0.001f, 0, 0},
  };
  // A fixed seed, so a failure among the random angles can be reproduced by running the test
  // again.
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> anyAngle(-720.0f, 720.0f);
  for (int i = 0; i < 2000; ++i) angles.push_back({anyAngle(random), anyAngle(random), anyAngle(random)});

  for (const Vector3& in : angles) {
    const Quaternion q = Quaternion::Euler(in);
    const Vector3 e = q.eulerAngles();
    for (float component : {e.x, e.y, e.z}) {
      ASSERT_TRUE(component >= 0.0f && component < 360.0f) << in << " read " << e;
    }
    const Quaternion back = Quaternion::Euler(e);
    // The rotations are compared, not the angles: pitch 180 alone is the same rotation as yaw 180
    // with roll 180, so the angles read back may rightly differ from those put in.
    EXPECT_LT(Quaternion::Angle(q, back), kDegreesTolerance) << in << " read " << e;
  }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpClose) {
  struct Case {
    Vector3 forward, up;
  };
  const Case cases[] = {
      {Vector3::forward(), Vector3::up()}, {Vector3::right(), Vector3::up()}, {{1, 1, 1}, Vector3::up()},
      {{0, -1, 1}, Vector3::up()},         {{3, 0, -4}, {0, 1, 1}},           {{0, 0, 2}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ASSERT_TRUE(IsUnit(q));
    EXPECT_TRUE(Vector3::Approximately(q * Vector3::forward(), c.forward.normalized())) << c.forward;
    // The closest up to the hint is the hint with its forward part taken out.
    const Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
    EXPECT_TRUE(Vector3::Approximately(q * Vector3::up(), expectedUp)) << c.forward << " " << c.up;
  }
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  // Equal parts down and forward make 45 degrees below the horizon, and a positive pitch looks
  // down.
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::LookRotation(Vector3{0, -1, 1}), Quaternion::Euler(45, 0, 0)));
}

TEST(Quaternion, LookRotationSurvivesDegenerateInput) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Looking straight along the up hint: no up can be kept, but the forward still must be.
  for (Vector3 forward : {Vector3::up(), Vector3::down(), Vector3{0, 1e-3f, 0}}) {
    // The third direction is vertical but only a thousandth long: it must be normalised and
    // followed, not taken for a zero vector.
    const Quaternion q = Quaternion::LookRotation(forward, Vector3::up());
    ASSERT_TRUE(IsFinite(q) && IsUnit(q)) << forward;
    EXPECT_TRUE(Vector3::Approximately(q * Vector3::forward(), forward.normalized())) << forward;
  }
  const Quaternion noUp = Quaternion::LookRotation(Vector3::right(), Vector3::zero());
  ASSERT_TRUE(IsFinite(noUp));
  EXPECT_TRUE(Vector3::Approximately(noUp * Vector3::forward(), Vector3::right()));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoAnother) {
  struct Case {
    Vector3 from, to;
  };
  // For opposite directions the cross product is zero and many axes serve equally well, so the
  // checks below ask for no particular one. The lengths differ on purpose, because only direction
  // may count.
  const Case cases[] = {{Vector3::forward(), Vector3::right()},
                        {Vector3::forward(), Vector3::back() * 2.0f},  // opposite
                        {Vector3::up(), Vector3::down()},              // opposite, vertical
                        {{1, 2, 3}, {-2, 0.5f, 1}},
                        {{1, 2, 3}, {2, 4, 6}}};  // same direction
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    ASSERT_TRUE(IsFinite(q) && IsUnit(q));
    EXPECT_TRUE(Vector3::Approximately(q * c.from.normalized(), c.to.normalized())) << c.from << " " << c.to;
    // Landing on the target is not enough, as a detour could land there too. The turn must also be
    // no larger than the angle between the two directions.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, InterpolationTakesTheShortWay) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::up());
  const Quaternion minusB{-b.x, -b.y, -b.z, -b.w};  // The same rotation, other sign.
  const Quaternion expected = Quaternion::AngleAxis(45.0f, Vector3::up());
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Lerp(a, b, 0.5f), expected));
  // The dot product of a and minusB is negative. Blending them as they stand would take the 270
  // degree way round, so one sign has to be flipped to reach 45.
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Lerp(a, minusB, 0.5f), expected));
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, minusB, 0.5f), expected));
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Lerp(a, b, 4.0f), b));
  EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, -1.0f), a));
  // Slerp turns at a steady rate; a quarter of the way is a quarter of the angle.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, kDegreesTolerance);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, kDegreesTolerance);
  // The step of 100 exceeds the 90 degrees left, so exactly b is expected, with no overshoot.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 100.0f), b);
}

TEST(Quaternion, InverseAngleAndAxis) {
  const Quaternion q = Quaternion::Euler(10, 200, -35);
  EXPECT_TRUE(Quaternion::Approximately(q * Quaternion::Inverse(q), Quaternion::identity()));
  const Vector3 v{1, 2, 3};
  EXPECT_TRUE(Vector3::Approximately(Quaternion::Inverse(q) * (q * v), v));

  float degrees = 0.0f;
  Vector3 axis;
  Quaternion::AngleAxis(70.0f, Vector3{0, -2, 0}).ToAngleAxis(degrees, axis);
  EXPECT_NEAR(degrees, 70.0f, kDegreesTolerance);
  EXPECT_TRUE(Vector3::Approximately(axis, Vector3::down()));
  // No turn means no axis of its own, so the test only asks for an angle of 0 and an axis of
  // length 1 that callers can go on using.
  Quaternion::identity().ToAngleAxis(degrees, axis);
  EXPECT_EQ(degrees, 0.0f);
  EXPECT_EQ(axis.magnitude(), 1.0f);

  // A thousandth of a degree still reads as such; acos of the dot product would give 0.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(1e-3f, Vector3::up())), 1e-3f, 1e-5f);
  // A hundredth of a degree must still count as a difference, which bounds how loose the
  // Approximately checks in these tests can be.
  EXPECT_FALSE(Quaternion::Approximately(Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::up())));
  // There is no length to divide by here, so the identity stands in.
  EXPECT_EQ(Quaternion::Normalize(Quaternion{0, 0, 0, 0}), Quaternion::identity());
  EXPECT_TRUE(IsUnit(Quaternion{1, 2, 3, 4}.normalized()));
}

}  // namespace
}  // namespace core
