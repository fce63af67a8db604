/*
 * Checks the Mathf helpers against values worked out by hand. Functions with several regimes
 * (inside the range, outside it, empty or reversed) run through a table, and the rest have single
 * expectations. Angles are compared within an absolute 1e-4 because a relative tolerance means
 * nothing near zero, while exact equality is kept for results that must land on a limit.
 */
#include <gtest/gtest.h>

#include "core/Mathf.h"

namespace core {
namespace {

struct ThreeArgCase {
  float a, b, t, expected;
};

TEST(Mathf, LerpClampsTheFactor) {
  // Between 700 and 6000 a factor of 0.2 gives 700 + 5300 * 0.2 = 1760. The factors -1 and 2 must
  // come back as the ends, 0 and 10.
  const ThreeArgCase cases[] = {
      {0.0f, 10.0f, 0.5f, 5.0f},  {10.0f, 0.0f, 0.25f, 7.5f},       {0.0f, 10.0f, -1.0f, 0.0f},
      {0.0f, 10.0f, 2.0f, 10.0f}, {700.0f, 6000.0f, 0.2f, 1760.0f},
  };
  for (const ThreeArgCase& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
}

TEST(Mathf, InverseLerpClampsAndGivesZeroForAnEmptyRange) {
  // Here t holds the value to locate, not a factor: 2.5 in the range 10 to 0 gives (2.5 - 10) / (0
  // - 10) = 0.75. A range of 3 to 3 would divide by zero, so 0 is expected whatever the value.
  const ThreeArgCase cases[] = {
      {0.0f, 10.0f, 5.0f, 0.5f},  {10.0f, 0.0f, 2.5f, 0.75f}, {0.0f, 10.0f, -5.0f, 0.0f},
      {0.0f, 10.0f, 15.0f, 1.0f}, {3.0f, 3.0f, 3.0f, 0.0f},   {3.0f, 3.0f, 100.0f, 0.0f},
  };
  for (const ThreeArgCase& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }
}

TEST(Mathf, AnglesWrapTheShortWay) {
  struct Case {
    float current, target, delta;
  };
  // The result lies in (-180, 180]: exactly opposite reads +180 whichever way round.
  const Case cases[] = {{0, 190, -170}, {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
                        {180, 0, 180},  {0, -540, 180}, {720, 30, 30}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
  }
  // From 350 to 10 is a turn of +20, so half way is 360, which is also 0. Measuring the difference
  // from 0 accepts either spelling.
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, Mathf::LerpAngle(350.0f, 10.0f, 0.5f)), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(Mathf, RepeatStaysBelowItsLength) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
  // -1e-7 + 360 rounds to 360 in float; that point is 0, not the excluded upper end.
  EXPECT_LT(Mathf::Repeat(-1e-7f, 360.0f), 360.0f);
  // The value rises to 2 and then comes back: 3 is 1 past the turning point, so 2 - 1 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // Relative: a few float steps apart.
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-3f));
}

TEST(Mathf, StepsAndSigns) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);  // Zero counts as positive, so a step is never lost.
  EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);  // No overshoot.
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
}

}  // namespace
}  // namespace core
