/*
 * Drives the garage orbit camera and two spinning components through whole frames of a TestWorld
 * and compares rotation, distance and velocity with values worked out by hand. In the camera tests
 * a Finger presses and drags, the RotateAreaRig passes a press on the rotate area to the camera as
 * PointerDown and PointerUp, and the camera applies the drag as frames run. Moving or lifting the
 * finger advances the world by itself, so tests add RunFrame just for frames without finger
 * events. The spin tests need no input: they set a start rotation, run a known number of 1/60 s
 * frames and compare quaternions.
 */
#include <gtest/gtest.h>

#include <optional>

#include "cameras/CameraOrbit.h"
#include "cameras/Rotate.h"
#include "cameras/Rotator.h"
#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "tests/game/RotateAreaRig.h"

namespace {

using core::Quaternion;
using core::Vector3;
using platform::GameObject;

/// A car on the turntable at the origin, the orbit camera on it, and the screen's rotate
/// area bound to the camera.
struct GarageOrbit {
  // Runs one frame before returning, so a test starts with the camera one update along: built with
  // distance 20, it is already at 17.5. Distance and offset are set during Build because the
  // distance at enabling also becomes the one the camera wants.
  explicit GarageOrbit(float distance = 10, float yLimitOffset = 0) {
    world.Build([&](platform::Engine& engine) {
      car = &engine.CreateObject("Car");
      orbit = &engine.CreateObject("GarageCamera").AddComponent<CameraOrbit>();
      orbit->target = &car->transform();
      orbit->distance = distance;
      orbit->yLimitOffset = yLimitOffset;
      // The callbacks capture this, so a GarageOrbit must stay where it was constructed; those of
      // a copy would still go through the old object.
      controls.emplace(
          engine, [this] { orbit->PointerDown(); }, [this] { orbit->PointerUp(); });
    });
    world.RunFrame();
  }
  float Yaw() const { return orbit->transform().eulerAngles().y; }
  float DistanceToCar() const { return Vector3::Distance(orbit->transform().position(), car->transform().position()); }

  platform::TestWorld world;
  GameObject* car = nullptr;
  CameraOrbit* orbit = nullptr;
  // Declared after world so that it is destroyed first, while the engine it was built on still
  // exists.
  std::optional<RotateAreaRig> controls;
};

TEST(CameraOrbitTest, PitchStepIsCutToLandExactlyOnTheShiftedLimit) {
  struct Case {
    float yLimitOffset;
    float stepY;  // finger movement per frame (pixels); down the screen raises the pitch
    float limit;
  };
  // The offset shifts both ends of the -60 to 60 range the same way: 60 + 10 = 70 at the top, -60
  // - 15 = -75 at the bottom.
  const Case cases[] = {{0, -50, 60}, {0, 50, -60}, {10, -50, 70}, {-15, 50, -75}};
  for (const Case& c : cases) {
    GarageOrbit rig(10, c.yLimitOffset);
    // Eleven moves of 50 pixels cover 550, so the finger starts near the far edge: 650 runs down
    // to 100, and 50 runs up to 600.
    Finger finger(rig.world, {300, c.stepY < 0 ? 650.0f : 50.0f});
    finger.Down();
    for (int frame = 0; frame < 11; ++frame) {
      finger.Move({0, c.stepY});
      ASSERT_LE(std::abs(rig.orbit->Pitch()), std::abs(c.limit) + 1e-4f) << "never past the limit";
    }
    finger.Lift();
    EXPECT_FLOAT_EQ(rig.orbit->Pitch(), c.limit) << "offset " << c.yLimitOffset;
    // DeltaAngle takes 300 and -60 as the same angle, so the check holds whichever way eulerAngles
    // reports a negative pitch.
    EXPECT_NEAR(core::Mathf::DeltaAngle(rig.orbit->transform().eulerAngles().x, c.limit), 0, 1e-2f);
  }
}

TEST(CameraOrbitTest, YawTurnsAtMostTenDegreesAFrameAndLosesATenthEachFrameAfterRelease) {
  GarageOrbit rig;
  Finger finger(rig.world, {100, 300});
  finger.Down();
  float last = rig.Yaw();
  for (int frame = 0; frame < 5; ++frame) {
    finger.Move({200, 0});  // 20 on the pointer axis: far over the cap
    EXPECT_NEAR(core::Mathf::DeltaAngle(last, rig.Yaw()), 10, 1e-3f) << "drag frame " << frame;
    last = rig.Yaw();
  }
  finger.Lift();
  float turned = 10;
  for (int frame = 0; frame < 10; ++frame) {
    // Lifting the finger has already run the first coasting frame, so frame 0 must not run
    // another. The turns go 9, 8.1, 7.29 and so on, each checked against the measured turn before
    // it.
    if (frame > 0) rig.world.RunFrame();
    const float now = core::Mathf::DeltaAngle(last, rig.Yaw());
    EXPECT_NEAR(now, turned * 0.9f, 1e-3f) << "coasting frame " << frame;
    turned = now;
    last = rig.Yaw();
  }
  // Released input counts as still, so the camera comes to rest instead of turning on.
  rig.world.RunFrames(300);
  last = rig.Yaw();
  rig.world.RunFrame();
  EXPECT_NEAR(core::Mathf::DeltaAngle(last, rig.Yaw()), 0, 1e-6f);
  EXPECT_NEAR(rig.orbit->XVelocity(), 0, 1e-6f);
  EXPECT_NEAR(rig.DistanceToCar(), 10, 1e-3f);
}

TEST(CameraOrbitTest, DragsThatDoNotBeginOnTheRotateAreaDoNotTurnIt) {
  GarageOrbit rig;
  const Quaternion before = rig.orbit->transform().rotation();
  Finger finger(rig.world, platform::UiTestDriver::CenterOf(*rig.controls->pedal));
  finger.Down();
  for (int frame = 0; frame < 20; ++frame) finger.Move({-30, -10});
  finger.Lift();
  EXPECT_FLOAT_EQ(rig.orbit->XVelocity(), 0);
  EXPECT_FLOAT_EQ(rig.orbit->YVelocity(), 0);
  EXPECT_TRUE(Quaternion::Approximately(rig.orbit->transform().rotation(), before));
}

TEST(CameraOrbitTest, DistanceEasesHalfWayEachFrameTowardTheClampedTarget) {
  struct Case {
    float distance;  // when the camera is enabled, also where it wants to be
    float afterTwo, afterThree;
  };
  // The first frame has run when the rig is made.
  const Case cases[] = {{20, 16.25f, 15.625f}, {2, 4.25f, 4.625f}, {10, 10, 10}};
  // The wanted distance is clamped to 5 to 15 and each frame halves the gap: 20 goes 17.5, 16.25,
  // 15.625 toward 15, and 2 goes 3.5, 4.25, 4.625 toward 5.
  for (const Case& c : cases) {
    GarageOrbit rig(c.distance);
    rig.world.RunFrame();
    EXPECT_FLOAT_EQ(rig.orbit->distance, c.afterTwo) << "from " << c.distance;
    rig.world.RunFrame();
    EXPECT_FLOAT_EQ(rig.orbit->distance, c.afterThree) << "from " << c.distance;
    EXPECT_NEAR(rig.DistanceToCar(), c.afterThree, 1e-4f);
  }
}

TEST(CameraOrbitTest, DoesNothingWithoutATarget) {
  GarageOrbit rig;
  // Cleared after the first frame, so the camera has a valid pose to keep. The exact comparison
  // below demands that the position is left alone, and the zero velocity that the drag is not
  // stored up either.
  rig.orbit->target = nullptr;
  const Vector3 at = rig.orbit->transform().position();
  Finger finger(rig.world, {300, 300});
  finger.Down();
  for (int frame = 0; frame < 5; ++frame) finger.Move({40, 0});
  EXPECT_EQ(rig.orbit->transform().position(), at);
  EXPECT_FLOAT_EQ(rig.orbit->XVelocity(), 0);
}

TEST(RotateTest, SpinsAboutItsOwnAxisByTheAnglePerSecond) {
  struct Case {
    Vector3 start;  // Euler angles before (degrees)
    Vector3 axis;
    float angle;  // degrees per second
    int frames;   // of 1/60 s
    Vector3 end;  // Euler angles after
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 1, 0}, 60, 60, {0, 60, 0}},
      {{0, 0, 0}, {0, 0, 2}, 60, 30, {0, 0, 30}},    // only the axis's direction counts
      {{0, 90, 0}, {1, 0, 0}, 60, 30, {30, 90, 0}},  // its own right axis, not the world's
      {{0, 0, 0}, {0, 1, 0}, -90, 60, {0, 270, 0}},
  };
  for (const Case& c : cases) {
    platform::TestWorld world;
    Rotate* turntable = nullptr;
    world.Build([&](platform::Engine& engine) {
      GameObject& object = engine.CreateObject("Turntable");
      object.transform().SetEulerAngles(c.start);
      turntable = &object.AddComponent<Rotate>();
      turntable->rotationSpeed = c.axis;
      turntable->angle = c.angle;
    });
    world.RunFrames(c.frames);
    EXPECT_TRUE(Quaternion::Approximately(turntable->transform().rotation(), Quaternion::Euler(c.end), 0.01f))
        << "axis (" << c.axis.x << ", " << c.axis.y << ", " << c.axis.z << ") after " << c.frames << " frames";
  }
}

TEST(RotatorTest, TurnsFifteenThirtyFortyFiveDegreesPerSecondInItsOwnSpace) {
  platform::TestWorld world;
  Rotator* coin = nullptr;
  world.Build([&](platform::Engine& engine) {
    GameObject& object = engine.CreateObject("Coin");
    object.transform().SetEulerAngles({0, 90, 0});
    coin = &object.AddComponent<Rotator>();
  });
  world.RunFrame();
  const Quaternion step = Quaternion::Euler(15.0f / 60, 30.0f / 60, 45.0f / 60);
  // Multiplying the step on the right turns about the object's own axes; on the left it would use
  // the world's. The 90 degree start makes the two differ.
  Quaternion expected = Quaternion::Euler(0, 90, 0) * step;
  EXPECT_TRUE(Quaternion::Approximately(coin->transform().rotation(), expected, 1e-3f)) << "one frame";
  // Small turns about several axes do not add up to Euler(30, 60, 90), so the expected rotation is
  // compounded step by step: one above and 119 here, matching the 120 frames run.
  for (int frame = 1; frame < 120; ++frame) expected = expected * step;
  world.RunFrames(119);
  EXPECT_TRUE(Quaternion::Approximately(coin->transform().rotation(), expected, 0.01f)) << "two seconds";
}

}  // namespace
