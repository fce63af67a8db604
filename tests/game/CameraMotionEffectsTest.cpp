#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cameras/MotionShakeEffect.h"
#include "cameras/ZoomOutOnMotionEffect.h"
#include "platform/testing/TestWorld.h"

namespace {

struct ZoomCase {
  std::string name;
  ZoomOutOnMotionEffect effect;
  float speed;
  float factor;
};

ZoomOutOnMotionEffect Zoom(float startSpeed, float capSpeed, float startRatio, float capRatio, bool enabled = true) {
  ZoomOutOnMotionEffect effect;
  effect.enabled = enabled;
  effect.startSpeed = startSpeed;
  effect.capSpeed = capSpeed;
  effect.startDistanceRatio = startRatio;
  effect.capDistanceRatio = capRatio;
  return effect;
}

TEST(ZoomOutOnMotion, DistanceFactorRampsFromTheStartSpeedToTheCap) {
  const ZoomOutOnMotionEffect defaults;
  const std::vector<ZoomCase> cases = {
      {"at the start speed: not yet (strict test)", defaults, 10, 1},
      {"half way", defaults, 12.5f, 1.15f},
      {"at the cap", defaults, 15, 1.3f},
      {"far past the cap", defaults, 40, 1.3f},
      {"standing still", defaults, 0, 1},
      // The ramp begins at the start ratio, so it jumps there just past the start speed.
      {"start ratio 0.1, at the start speed", Zoom(10, 15, 0.1f, 0.3f), 10, 1},
      {"start ratio 0.1, just above it", Zoom(10, 15, 0.1f, 0.3f), 10.001f, 1.1f},
      {"start equals cap, above it", Zoom(10, 10, 0.1f, 0.3f), 10.5f, 1.1f},
      {"start equals cap, at it", Zoom(10, 10, 0.1f, 0.3f), 10, 1},
      {"disabled", Zoom(10, 15, 0, 0.3f, false), 40, 1},
  };
  for (const ZoomCase& c : cases) {
    EXPECT_NEAR(c.effect.GetDistanceIncreaseForSpeed(c.speed), c.factor, 1e-4f) << c.name;
  }
}

struct ShakeCase {
  float speed;
  float vertical;
  float horizontal;
};

TEST(MotionShake, AmplitudesGrowWithSpeedFromTheStartSpeedOn) {
  const MotionShakeEffect shake;
  // The vertical sine peaks at game time 0 (phase half pi); the horizontal one when its
  // 7.5 rad/s have turned a quarter of a cycle.
  const double horizontalPeak = 3.1415927 / 2 / 7.5;
  const std::vector<ShakeCase> cases = {
      {9.99f, 0, 0},           // below the start speed: still
      {10, 0.02f, 0.03f},      // the start speed itself shakes
      {12.5f, 0.035f, 0.05f},  // half way
      {15, 0.05f, 0.07f},      // the cap
      {30, 0.05f, 0.07f},      // and no further
  };
  for (const ShakeCase& c : cases) {
    const core::Vector3 atZero = shake.DisplacementAt(c.speed, 0);
    EXPECT_NEAR(atZero.y, c.vertical, 1e-5f) << "speed " << c.speed;
    EXPECT_NEAR(atZero.x, 0, 1e-5f) << "speed " << c.speed;
    EXPECT_NEAR(shake.DisplacementAt(c.speed, horizontalPeak).x, c.horizontal, 1e-5f) << "speed " << c.speed;
    EXPECT_EQ(atZero.z, 0) << "speed " << c.speed;
  }
}

TEST(MotionShake, UpdateFollowsTheGameClockAndIgnoresTheEnabledFlag) {
  platform::TestWorld world;
  MotionShakeEffect shake;
  shake.enabled = false;  // only the camera looks at the flag
  const core::Vector3 start = shake.Update(10, 1.0f / 60);
  EXPECT_NEAR(start.x, 0, 1e-6f);
  EXPECT_NEAR(start.y, 0.02f, 1e-6f);
  EXPECT_EQ(start.z, 0);

  world.AdvanceGameTime(0.5);
  const double now = world.time().time();
  const core::Vector3 later = shake.Update(12.5f, 1.0f / 60);
  const core::Vector3 expected = shake.DisplacementAt(12.5f, now);
  EXPECT_NEAR(later.x, expected.x, 1e-6f);
  EXPECT_NEAR(later.y, expected.y, 1e-6f);
  EXPECT_GT(later.x * later.x + later.y * later.y, 1e-4f) << "half a second in, the car still sways";
  // The frame time does not change where the sway is.
  EXPECT_EQ(shake.Update(12.5f, 0.5f), later);
}

}  // namespace
