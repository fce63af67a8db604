/*
 * Checks the camera rigs that follow a car or a target, and the pivot that the player turns with a
 * finger. Each case builds its own small world, places the rig and its target by code, then runs
 * physics steps or frames and compares the pose with one worked out by hand. Rigs that move in
 * physics steps are judged per step counted, the others per frame. The drag tests share a fixture
 * whose world has one UI panel, so a drag can start on free screen or on the interface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "cameras/CarCameraFollow.h"
#include "cameras/FollowPlayer.h"
#include "cameras/FreeCamFollow.h"
#include "cameras/SmoothCamera.h"
#include "cameras/follow.h"
#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "tests/game/RotateAreaRig.h"

namespace {

using core::Quaternion;
using core::Vector3;
using platform::GameObject;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// Euler x read as a signed pitch in (-180, 180].
float SignedPitch(const platform::Transform& transform) {
  // Euler angles read back from a transform may come in 0 to 360, so a slight upward tilt shows as
  // a large number: 355 becomes -5, while 5 stays 5.
  const float x = transform.eulerAngles().x;
  return x > 180 ? x - 360 : x;
}

// The share covered in a step is rate times step, capped at 1: 25 * 0.02 covers half the way, and
// 60 * 0.02 = 1.2 still lands on the offset without overshooting it.
TEST(CarCameraFollowTest, OneStepSnapsToTheOffsetInTheCarsAxesOnceRateTimesStepReachesOne) {
  struct Case {
    float speed;  // both easing rates (per second)
    float step;   // physics step (s)
    float share;  // of the way covered in one step
  };
  const Case cases[] = {{50, 0.02f, 1}, {60, 0.02f, 1}, {100, 0.01f, 1}, {25, 0.02f, 0.5f}, {10, 0.02f, 0.2f}};
  for (const Case& c : cases) {
    platform::TestWorld world;
    // Set before the rig is built, so that every step it takes has the length under test.
    world.time().SetFixedDeltaTime(c.step);
    GameObject* car = nullptr;
    CarCameraFollow* chase = nullptr;
    const Vector3 start{0, 10, 0};
    world.Build([&](platform::Engine& engine) {
      car = &engine.CreateObject("Car");
      car->transform().SetPositionAndRotation({5, 0, 2}, Quaternion::Euler(0, 90, 0));  // facing +x
      GameObject& rig = engine.CreateObject("FollowCamera");
      rig.transform().SetPosition(start);
      chase = &rig.AddComponent<CarCameraFollow>();
      chase->objectToFollow = car;
      chase->offset = {1, 2, -5};
      // One rate drives both the move and the turn, so a single share describes the two of them.
      chase->followSpeed = c.speed;
      chase->lookSpeed = c.speed;
    });
    // The expected share holds for exactly one step. A second step at share 0.5 would bring the
    // camera to 0.75 of the way and fail the position check for the wrong reason.
    const long long before = world.time().fixedStepCount();
    ASSERT_TRUE(world.RunPhysicsSteps(1));
    ASSERT_EQ(world.time().fixedStepCount() - before, 1);

    // 5 m behind along the car's forward (+x), 2 up, 1 along its right (-z).
    const Vector3 wanted{0, 2, 1};
    // At share 0.5 the camera goes from (0, 10, 0) to (0, 6, 0.5), halfway to (0, 2, 1).
    ExpectNear(chase->transform().position(), start + (wanted - start) * c.share, 1e-4f, "position");
    // With a smaller share the turn is only partly done, so the final aim is checked just for full
    // steps. The direction expected is along (5, -10, 2), from the old place, and not (5, -2, 1),
    // from the new one.
    if (c.share == 1) {
      // The turn aims from where the camera stood before the step's move.
      const Vector3 aim = (car->transform().position() - start).normalized();
      ExpectNear(chase->transform().forward(), aim, 1e-4f, "aim");
    }
  }
}

// `objectToFollow` is left unset; ten steps must neither crash nor move the camera, hence the
// exact comparison.
TEST(CarCameraFollowTest, HoldsStillWithoutACar) {
  platform::TestWorld world;
  CarCameraFollow* chase = nullptr;
  world.Build([&](platform::Engine& engine) {
    GameObject& rig = engine.CreateObject("FollowCamera");
    rig.transform().SetPosition({1, 2, 3});
    chase = &rig.AddComponent<CarCameraFollow>();
  });
  ASSERT_TRUE(world.RunPhysicsSteps(10));
  EXPECT_EQ(chase->transform().position(), (Vector3{1, 2, 3}));
}

// The share is fixed per step and not scaled by time, so shorter steps make the camera close in
// faster per second.
TEST(SmoothCameraTest, CoversAnEighthOfTheRemainingWayPerStepWhateverTheStepLength) {
  for (const float step : {0.02f, 0.01f, 0.005f}) {
    platform::TestWorld world;
    world.time().SetFixedDeltaTime(step);
    SmoothCamera* high = nullptr;
    GameObject* car = nullptr;
    world.Build([&](platform::Engine& engine) {
      car = &engine.CreateObject("Car");
      car->transform().SetPosition({2, 0, 3});
      GameObject& rig = engine.CreateObject("HighCamera");
      rig.transform().SetPosition({30, 5, 3});
      high = &rig.AddComponent<SmoothCamera>();
      high->target = &car->transform();
      high->offset = {0, 12, -8};
    });
    const Vector3 wanted = car->transform().position() + high->offset;
    const float initial = Vector3::Distance(high->transform().position(), wanted);
    // How many physics steps fit in six frames depends on the step length, so they are counted
    // rather than assumed.
    const long long before = world.time().fixedStepCount();
    world.RunFrames(6);
    const auto steps = static_cast<int>(world.time().fixedStepCount() - before);
    ASSERT_GT(steps, 0);
    // Each step leaves 7/8 of the distance, so n steps leave 0.875^n of it: from about 29.95 m,
    // one step leaves about 26.2 m.
    EXPECT_NEAR(Vector3::Distance(high->transform().position(), wanted), initial * std::pow(0.875f, steps), 1e-3f)
        << steps << " steps of " << step << " s";
    // Measured from where the camera stands now, so this rig must aim after its move, unlike
    // `CarCameraFollow`.
    const Vector3 aim = (car->transform().position() - high->transform().position()).normalized();
    ExpectNear(high->transform().forward(), aim, 1e-4f, "it looks at the car");
  }
}

TEST(FollowTest, EasesAfterTheTargetAndCopiesItsOrientationOnFramesThreeFiveSeven) {
  platform::TestWorld world;
  GameObject* target = nullptr;
  follow* drifting = nullptr;
  world.Build([&](platform::Engine& engine) {
    target = &engine.CreateObject("Target");
    target->transform().SetPosition({6, 0, 0});
    drifting = &engine.CreateObject("MenuCamera").AddComponent<follow>();
    drifting->target = target;
  });
  // The target turns 10 degrees before every frame; the copy lands on frames 3, 5, 7.
  const float yawAfterFrame[] = {0, 0, 30, 30, 50, 50, 70, 70};
  // On frame 4 the target is already at 40 degrees while the camera still holds the 30 copied on
  // frame 3.
  for (int frame = 1; frame <= 8; ++frame) {
    target->transform().SetEulerAngles({0, 10.0f * frame, 0});
    // Taken before the frame runs, because the easing is checked one frame at a time from the
    // place it started.
    const Vector3 from = drifting->transform().position();
    world.RunFrame();
    const float yaw = drifting->transform().eulerAngles().y;
    EXPECT_NEAR(core::Mathf::DeltaAngle(yaw, yawAfterFrame[frame - 1]), 0, 1e-3f) << "frame " << frame;
    const Vector3 eased = Vector3::Lerp(from, {6, 0, 0}, world.time().deltaTime() * 3.5f);
    ExpectNear(drifting->transform().position(), eased, 1e-4f, "position");
  }
}

TEST(FollowPlayerTest, RidesOnTheCarAndEasesToItsHeadingPlusTheClampedOffset) {
  platform::TestWorld world;
  // A halved clock, so that the check for 1 below can only pass if the rig resets it.
  world.time().SetTimeScale(0.5f);
  GameObject* car = nullptr;
  FollowPlayer* pivot = nullptr;
  world.Build([&](platform::Engine& engine) {
    car = &engine.CreateObject("Car");
    car->transform().SetPositionAndRotation({3, 1, 4}, Quaternion::Euler(0, 90, 0));
    GameObject& rig = engine.CreateObject("Pivot");
    // The starting roll must ease away as well: the settled poses below have none.
    rig.transform().SetEulerAngles({0, 0, 30});
    pivot = &rig.AddComponent<FollowPlayer>();
    pivot->player = &car->transform();
    pivot->damping = 3;
    // Pitch 45 lies above `high` and roll 7 is not wanted, so both show whether the rig corrects
    // its offset; yaw 20 is kept and added to the car's 90 to give 110.
    pivot->offset = {45, 20, 7};
    pivot->low = -10;
    pivot->high = 30;
  });
  world.RunFrame();
  EXPECT_EQ(FollowPlayer::instance.get(), pivot);
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1) << "the rig starts the clock at its normal rate";
  ExpectNear(pivot->offset, {30, 20, 0}, 1e-5f, "pitch offset clamped to high, roll offset dropped");
  ExpectNear(pivot->playerRotation, {30, 110, 0}, 1e-3f, "the car's heading plus the offset");
  ExpectNear(pivot->transform().position(), {3, 1, 4}, 1e-5f, "on the car");

  struct Turn {
    float carYaw;
    Vector3 settled;  // Euler angles of the pivot once settled
  };
  // The second turn starts from the pose the first one settled in, so the pivot has to swing from
  // yaw 110 to 200.
  for (const Turn turn : {Turn{90, {30, 110, 0}}, Turn{180, {30, 200, 0}}}) {
    car->transform().SetRotation(Quaternion::Euler(0, turn.carYaw, 0));
    // Enough frames for the damped turn to come within the tolerance; fewer could catch it still
    // easing.
    world.RunFrames(240);
    EXPECT_TRUE(Quaternion::Approximately(pivot->transform().rotation(), Quaternion::Euler(turn.settled), 0.1f))
        << "car yaw " << turn.carYaw;
  }
}

/// A pivot that the player turns by dragging; the screen has one panel at its right.
class FreeCamFollowTest : public ::testing::Test {
 protected:
  FreeCamFollowTest() {
    world.Build([&](platform::Engine& engine) {
      GameObject& pivot = engine.CreateObject("Pivot");
      rig = &pivot.AddComponent<FreeCamFollow>();
      rig->ObjectToRotate = &pivot.transform();
      platform::UiFactory ui(engine);
      GameObject& canvas = ui.Canvas("Menu", 0);
      panel = &ui.Panel(canvas, "Panel", {0.85f, 0.5f}, {0, 0}, {400, 900}, platform::Color::white()).gameObject();
    });
    // Lets the rig start before a test poses the pivot or looks at `FreeCamFollow::instance`.
    world.RunFrame();
  }
  platform::Transform& pivot() { return rig->transform(); }
  void Drag(core::Vector2 from, core::Vector2 step) {
    Finger finger(world, from);
    finger.Down();
    finger.Move(step);
    finger.Lift();
  }

  platform::TestWorld world;
  FreeCamFollow* rig = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(FreeCamFollowTest, OneFingerDragTurnsFreelyAboutTheVerticalAndTiltsOnlyFiveDegrees) {
  EXPECT_EQ(FreeCamFollow::instance.get(), rig);
  struct Case {
    float pitch, yaw;    // of the pivot before the drag
    core::Vector2 step;  // finger movement in one frame (pixels)
    float X, Y;          // pitch and yaw after it
  };
  // 10 pixels are 1 on the pointer axes, 1.5 degrees of turn; up the screen tilts down.
  const Case cases[] = {
      {350, 40, {10, 0}, -5, 38.5f},  // 350 reads as -10 and is held at -5
      {0, 40, {0, 10}, 1.5f, 40},     // up the screen: tilts down
      {4, 40, {0, 10}, 5, 40},        // held at the upper bound
      {0, 40, {0, -20}, -3, 40},      // down the screen: tilts up
      {-2, 350, {-20, 0}, -2, 353},   // left turns it right, across north
  };
  // The pivot is posed afresh for each case, so no case depends on the one before. From pitch 4, a
  // 10 pixel drag would reach 5.5 and is held at 5; from yaw 40, 10 pixels to the right give 38.5.
  for (const Case& c : cases) {
    pivot().SetEulerAngles({c.pitch, c.yaw, 0});
    Drag({300, 300}, c.step);
    // The rig's own signed pitch and the transform's must agree, so both are compared with the
    // same value.
    EXPECT_NEAR(rig->Pitch(), c.X, 0.01f) << "from pitch " << c.pitch;
    EXPECT_NEAR(SignedPitch(pivot()), c.X, 0.01f);
    EXPECT_NEAR(core::Mathf::DeltaAngle(pivot().eulerAngles().y, c.Y), 0, 0.05f) << "from yaw " << c.yaw;
    EXPECT_NEAR(pivot().eulerAngles().z, 0, 1e-3f) << "never rolled";
  }
}

TEST_F(FreeCamFollowTest, DragsOverTheInterfaceOrWithTheMouseAloneAreIgnored) {
  // Pitch 2 is within the five-degree limits, so clamping alone cannot alter the pose and any
  // change must come from a drag.
  pivot().SetEulerAngles({2, 40, 0});
  const Quaternion before = pivot().rotation();
  // Started on free screen, this drag would turn the view 4.5 degrees and tilt it 1.5, far more
  // than the comparison lets through.
  Drag(platform::UiTestDriver::CenterOf(*panel), {-30, 10});
  EXPECT_TRUE(Quaternion::Approximately(pivot().rotation(), before)) << "a drag on the panel";

  // Pressed off the panel, at the point where finger drags do turn the rig, so only the kind of
  // pointer can explain the stillness.
  world.input().PointerDown({300, 300});
  world.RunFrame();
  world.input().PointerMove({340, 320});
  world.RunFrame();
  world.input().PointerUp({340, 320});
  world.RunFrame();
  EXPECT_TRUE(Quaternion::Approximately(pivot().rotation(), before)) << "a mouse drag: the rig answers fingers";

  // The pointer only hovers here, with no button held; a frame runs after each move before the rig
  // is asked.
  world.input().PointerMove(platform::UiTestDriver::CenterOf(*panel));
  world.RunFrame();
  EXPECT_TRUE(rig->IsPointerOverUIObject());
  world.input().PointerMove({300, 300});
  world.RunFrame();
  EXPECT_FALSE(rig->IsPointerOverUIObject());
}

}  // namespace
