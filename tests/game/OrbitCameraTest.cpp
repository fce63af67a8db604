#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "cameras/OrbitCamera.h"
#include "core/Mathf.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "tests/game/RotateAreaRig.h"

namespace {

using platform::GameObject;

/// A car at the origin, the orbit camera 3 m behind it looking along +z, and the play
/// screen's rotate area bound to the camera.
class OrbitCameraTest : public ::testing::Test {
 protected:
  OrbitCameraTest() {
    world.Build([&](platform::Engine& engine) {
      car = &engine.CreateObject("Car");
      GameObject& rig = engine.CreateObject("OrbitCamera");
      rig.transform().SetPosition({0, 0, -3});
      camera = &rig.AddComponent<platform::Camera>();
      orbit = &rig.AddComponent<OrbitCamera>();
      orbit->target = &car->transform();
      orbit->distance = 3;
      controls.emplace(
          engine, [this] { orbit->PointerDown(); }, [this] { orbit->PointerUp(); });
    });
    world.RunFrame();
  }

  GameObject& Wall(const std::string& name, float z, bool barrier) {
    GameObject& wall = world.engine().CreateObject(name);
    wall.transform().SetPosition({0, 0, z});
    wall.AddComponent<platform::BoxCollider>().size = {4, 4, 0.2f};
    wall.AddComponent<platform::MeshRenderer>();
    if (barrier) wall.SetTag("Barrier");
    return wall;
  }
  static bool Shown(const GameObject& object) { return object.GetComponent<platform::MeshRenderer>()->enabled(); }
  core::Vector2 AreaPoint() const { return {200, 360}; }  // on the rotate area, clear of the pedal
  float Keep() { return 1 - 2 * world.time().deltaTime(); }

  platform::TestWorld world;
  GameObject* car = nullptr;
  platform::Camera* camera = nullptr;
  OrbitCamera* orbit = nullptr;
  std::optional<RotateAreaRig> controls;
};

TEST_F(OrbitCameraTest, TouchDragGainsYawVelocityUpToTheCapAndItDiesAwayOnceLifted) {
  Finger finger(world, AreaPoint());
  finger.Down();
  EXPECT_FLOAT_EQ(orbit->VelocityX(), 0);  // a finger that only went down has not moved

  // 10 px a frame adds 0.4 degrees a frame, the sum capped at 5, then damped.
  float expected = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    finger.Move({10, 0});
    expected = std::min(expected + 0.4f, 5.0f) * Keep();
    ASSERT_NEAR(orbit->VelocityX(), expected, 1e-4f) << "frame " << frame;
  }
  EXPECT_NEAR(orbit->VelocityX(), 5 * Keep(), 1e-4f) << "the cap holds";

  finger.Lift();
  for (int frame = 0; frame < 10; ++frame) {
    const float before = orbit->VelocityX();
    world.RunFrame();
    ASSERT_NEAR(orbit->VelocityX(), before * Keep(), 1e-5f) << "released frame " << frame;
  }
}

TEST_F(OrbitCameraTest, YawIsNotWrappedAndPitchStaysWithinItsLimits) {
  struct Drag {
    core::Vector2 step;
    float pitch;  // where the pitch ends
  };
  // Up the screen lowers the pitch, down raises it.
  for (const Drag drag : {Drag{{0, 10}, -20}, Drag{{0, -10}, 80}}) {
    Finger finger(world, {200, 360 - drag.step.y * 25});
    finger.Down();
    for (int frame = 0; frame < 50; ++frame) {
      finger.Move(drag.step);
      ASSERT_GE(orbit->Pitch(), -20);
      ASSERT_LE(orbit->Pitch(), 80);
    }
    finger.Lift();
    world.RunFrames(120);
    EXPECT_FLOAT_EQ(orbit->Pitch(), drag.pitch);
  }

  Finger finger(world, {100, 200});
  finger.Down();
  for (int frame = 0; frame < 110; ++frame) finger.Move({10, 0});
  EXPECT_GT(orbit->Yaw(), 360) << "the yaw accumulates past a full turn";
}

TEST(OrbitCameraClampAngle, WrapsOnceEachWayThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  const Case cases[] = {
      {-370, -20, 80, -10},       // brought to -10, inside the limits
      {-370, -360, 360, -10},     // the wrap alone
      {370, -360, 360, 10},       // and the other way
      {-400, -20, 80, -20},       // -40 after the wrap, then clamped
      {725, -20, 80, 80},         // 365 after one wrap, then clamped
      {-720, -1000, 1000, -360},  // one wrap only
      {720, -1000, 1000, 360},    // one wrap only
      {-360, -1000, 1000, -360},  // only below -360 wraps
      {100, -20, 80, 80},         // plain clamps
      {-30, -20, 80, -20},        // plain clamps
      {30, -20, 80, 30},          // inside: unchanged
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(OrbitCamera::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
  }
}

TEST_F(OrbitCameraTest, ScrollWheelZoomsFiveUnitsPerAxisUnitWithinTheLimits) {
  struct Case {
    float distance, notches, expected;
  };
  // One notch is 0.1 on the "Mouse ScrollWheel" axis.
  const Case cases[] = {{2, 1, 1.5f}, {2, -1, 2.5f}, {1.2f, 1, 1}, {2.8f, -1, 3}, {2, 3, 1}, {2, 0, 2}};
  for (const Case& c : cases) {
    orbit->distance = c.distance;
    world.input().Scroll(c.notches);
    world.RunFrame();
    EXPECT_NEAR(orbit->distance, c.expected, 1e-5f) << c.distance << " by " << c.notches;
    EXPECT_NEAR(core::Vector3::Distance(orbit->transform().position(), car->transform().position()), c.expected, 1e-4f);
  }
}

TEST_F(OrbitCameraTest, DragsThatDoNotBeginOnTheRotateAreaDoNotTurnIt) {
  const float yaw = orbit->Yaw();
  // From the pedal out across the rotate area.
  Finger finger(world, platform::UiTestDriver::CenterOf(*controls->pedal));
  finger.Down();
  for (int frame = 0; frame < 30; ++frame) finger.Move({-20, 5});
  finger.Lift();
  // The mouse moving with its button up.
  for (int frame = 0; frame < 10; ++frame) {
    world.input().PointerMove({300.0f + 20 * frame, 300});
    world.RunFrame();
  }
  EXPECT_FLOAT_EQ(orbit->VelocityX(), 0);
  EXPECT_FLOAT_EQ(orbit->Yaw(), yaw);
}

TEST_F(OrbitCameraTest, BarriersBetweenCarAndCameraHideAndComeBackTogether) {
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  GameObject* wall = nullptr;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool firstShown, secondShown;
    std::size_t hidden;
  };
  const Step steps[] = {
      {"a barrier on the line is hidden in that frame", [&] { first = &Wall("First", -2, true); }, false, true, 1},
      {"a barrier nearer the car is hidden too", [&] { second = &Wall("Second", -1, true); }, false, false, 2},
      {"a plain wall first on the line brings every barrier back", [&] { wall = &Wall("Wall", -0.5f, false); }, true,
       true, 0},
      {"with the wall gone the nearer barrier is first again",
       [&] {
         wall->transform().SetPosition({50, 0, 0});
       },
       true, false, 1},
      {"a clear line shows everything",
       [&] {
         first->transform().SetPosition({-50, 0, 0});
         second->transform().SetPosition({-60, 0, 0});
       },
       true, true, 0},
  };
  for (const Step& step : steps) {
    step.act();
    world.RunFrame();
    EXPECT_EQ(Shown(*first), step.firstShown) << step.what;
    if (second) {
      EXPECT_EQ(Shown(*second), step.secondShown) << step.what;
    }
    EXPECT_EQ(orbit->HiddenCount(), step.hidden) << step.what;
  }
  EXPECT_TRUE(Shown(*wall)) << "a wall that is not a barrier is never hidden";
}

// The player switches to another rig while a barrier is hidden: that view must show it,
// or the car drives into a wall nobody can see.
TEST_F(OrbitCameraTest, BarriersItHidComeBackWhenItsCameraIsSwitchedOff) {
  GameObject& barrier = Wall("Barrier", -2, true);
  world.RunFrame();
  ASSERT_FALSE(Shown(barrier));
  camera->SetEnabled(false);
  world.RunFrame();
  EXPECT_TRUE(Shown(barrier));
  EXPECT_EQ(orbit->HiddenCount(), 0u);

  camera->SetEnabled(true);
  world.RunFrame();
  EXPECT_FALSE(Shown(barrier)) << "back on screen, it hides the barrier again";
}

TEST_F(OrbitCameraTest, MissingTargetIsWarnedOncePerSpellWithoutOne) {
  const std::string warning = "Orbit Camera - No Target Set";
  orbit->target = nullptr;
  world.RunFrames(30);
  EXPECT_EQ(world.CountLogged(warning), 1);

  orbit->target = &car->transform();
  world.RunFrames(5);
  world.engine().Destroy(*car);  // the car removed after a win
  world.RunFrames(30);
  EXPECT_EQ(world.CountLogged(warning), 2) << "a new spell without a target warns again, once";

  const core::Vector3 at = orbit->transform().position();
  world.input().Scroll(1);
  world.RunFrames(5);
  EXPECT_EQ(orbit->transform().position(), at) << "without a target the camera holds still";
}

TEST_F(OrbitCameraTest, SwitchedOffCameraDoesNothingInLateUpdate) {
  camera->SetEnabled(false);
  orbit->target = nullptr;
  orbit->distance = 2;
  world.input().Scroll(1);
  world.RunFrames(10);
  EXPECT_EQ(world.CountLogged("Orbit Camera - No Target Set"), 0);
  EXPECT_FLOAT_EQ(orbit->distance, 2);
}

}  // namespace
