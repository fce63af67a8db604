/*
 * Runs the wheel components on a simulated four-wheel car and reads back what they wrote to the
 * wheel colliders: steer angle, motor and brake torque, spring, damper and travel. WheelRig builds
 * the scene and lets each test add its component in the same build; the test then sets axes or
 * keys, runs a frame or physics steps, and compares the wheels by corner. Inputs hold their value
 * between frames, so later checks in a test build on what was set earlier. The last test needs no
 * car, as it checks logged lines.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ObjectTemplate.h"
#include "platform/input/Key.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/testing/TestWorld.h"
#include "vehicle/CarController.h"
#include "vehicle/Drive.h"
#include "vehicle/EasySuspension.h"
#include "vehicle/RearWheelDrive.h"

using platform::GameObject;
using platform::WheelCollider;

namespace {

// Indexes WheelRig::wheels, and its number ends the wheel's object name, so RL is "Wheel2".
enum Corner { FL, FR, RL, RR };

/// A 1000 kg box on four wheels over a floor, with its centre of mass in the middle of the
/// wheels, so each wheel carries a quarter of it. The wheels are made in a jumbled order:
/// drivers must find front and rear by position.
struct WheelRig {
  static constexpr float kHalfTrack = 0.8f;
  static constexpr float kAxle = 1.2f;
  // Height of a wheel's origin above the car's origin; the expected force point in the suspension
  // test counts on this 0.2.
  static constexpr float kWheelHeight = 0.2f;

  platform::TestWorld world;
  GameObject* car = nullptr;
  platform::Rigidbody* body = nullptr;
  // Indexed by Corner, whatever order the wheels were created in.
  std::array<WheelCollider*, 4> wheels{};

  /// Builds the rig; `fit` adds the component under test to the car in the same build.
  template <class Fit>
  void Build(Fit&& fit) {
    world.Build([&](platform::Engine& engine) {
      GameObject& floor = engine.CreateObject("Floor");
      // The box is 1 thick and centred at -0.5, so its top face lies at y = 0.
      floor.transform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<platform::BoxCollider>().size = {50, 1, 50};

      car = &engine.CreateObject("Car");
      // Puts the wheel origins at 0.3 + 0.2 = 0.5 above the floor. Radius 0.3 plus travel 0.3 is
      // more than that, so the wheels can carry the car from the first physics step.
      car->transform().SetPosition({0, 0.3f, 0});
      body = &car->AddComponent<platform::Rigidbody>();
      body->SetMass(1000);
      // Halfway between left and right and between front and rear, which gives each wheel 1000 / 4
      // = 250 kg. Moving it in x or z would break the load the suspension test expects.
      body->SetCenterOfMass({0, 0.1f, 0});
      GameObject& chassis = engine.CreateObject("Chassis", &car->transform());
      // The collider spans 0.2 to 0.6 in the car's frame, so its underside starts 0.5 above the
      // floor and the wheels, not the box, hold the car up.
      chassis.transform().SetLocalPosition({0, 0.4f, 0});
      chassis.AddComponent<platform::BoxCollider>().size = {1.6f, 0.4f, 3.2f};
      const std::array<Corner, 4> order{RL, FR, RR, FL};
      for (Corner corner : order) {
        const float x = (corner == FL || corner == RL) ? -kHalfTrack : kHalfTrack;
        const float z = (corner == FL || corner == FR) ? kAxle : -kAxle;
        GameObject& wheel = engine.CreateObject("Wheel" + std::to_string(corner), &car->transform());
        wheel.transform().SetLocalPosition({x, kWheelHeight, z});
        wheels[corner] = &wheel.AddComponent<WheelCollider>();
        wheels[corner]->radius = 0.3f;
        wheels[corner]->suspensionDistance = 0.3f;
      }
      // Runs last, when the four wheels are children of the car and `wheels` is filled; the
      // callbacks that wire or adjust wheels depend on that.
      fit(*car);
    });
  }

  // Sets the on-screen axes, not the keyboard. The values stay until they are set again, so one
  // call serves several frames.
  void Axes(float horizontal, float vertical) {
    world.engine().virtualInput().SetAxis("Horizontal", horizontal);
    world.engine().virtualInput().SetAxis("Vertical", vertical);
  }
};

// ---------------------------------------------------------------------------------------
// RearWheelDrive

TEST(RearWheelDriveTest, SteersTheFrontAndDrivesAndBrakesTheRear) {
  WheelRig rig;
  RearWheelDrive* drive = nullptr;
  rig.Build([&](GameObject& on) { drive = &on.AddComponent<RearWheelDrive>(); });

  // Full lock and full throttle expose the component's default limits: 30 degrees of steer and a
  // torque of 300 on each rear wheel.
  rig.Axes(1, 1);
  rig.world.RunFrame();
  for (Corner front : {FL, FR}) {
    EXPECT_FLOAT_EQ(rig.wheels[front]->steerAngle, 30);
    EXPECT_EQ(rig.wheels[front]->motorTorque, 0) << "front wheels never drive";
    EXPECT_EQ(rig.wheels[front]->brakeTorque, 0);
  }
  for (Corner rear : {RL, RR}) {
    EXPECT_FLOAT_EQ(rig.wheels[rear]->motorTorque, 300);
    EXPECT_EQ(rig.wheels[rear]->brakeTorque, 0);
    EXPECT_EQ(rig.wheels[rear]->steerAngle, 0) << "rear wheels never steer";
  }

  // The throttle axis is still 1, so drive and brake are both requested. The brake stays on over
  // later frames until BrakeUp.
  drive->BrakeDown();
  rig.world.RunFrame();
  for (Corner rear : {RL, RR}) {
    EXPECT_FLOAT_EQ(rig.wheels[rear]->brakeTorque, 100);
    EXPECT_EQ(rig.wheels[rear]->motorTorque, 0) << "the brake button wins over the throttle";
  }
  for (Corner front : {FL, FR}) EXPECT_EQ(rig.wheels[front]->brakeTorque, 0) << "only the driven wheels brake";

  // Throttle off with the brake held: still braked. Then released: rolls freely.
  rig.Axes(-0.5f, 0);
  rig.world.RunFrame();
  // Steering scales with the axis: -0.5 x 30 = -15.
  EXPECT_FLOAT_EQ(rig.wheels[FL]->steerAngle, -15);
  for (Corner rear : {RL, RR}) EXPECT_FLOAT_EQ(rig.wheels[rear]->brakeTorque, 100);
  drive->BrakeUp();
  rig.world.RunFrame();
  for (Corner rear : {RL, RR}) {
    EXPECT_EQ(rig.wheels[rear]->brakeTorque, 0) << "a car without throttle or brake button coasts";
    EXPECT_EQ(rig.wheels[rear]->motorTorque, 0);
  }
}

TEST(RearWheelDriveTest, PutsAWheelShapeOnEveryWheelAndMovesIt) {
  WheelRig rig;
  // A template rather than an object in the scene: each wheel must end up with its own copy, found
  // below as its single child.
  const auto tyre = platform::ObjectTemplate::Make("Tyre", [](GameObject& root) {
    auto& renderer = root.AddComponent<platform::MeshRenderer>();
    renderer.mesh = std::make_shared<const platform::Mesh>(platform::MeshShapes::Cylinder(0.3f, 0.2f));
  });
  rig.Build([&](GameObject& on) { on.AddComponent<RearWheelDrive>().wheelShape = tyre; });
  // Steer without throttle: the front shapes must turn although the car is not driven.
  rig.Axes(1, 0);
  ASSERT_TRUE(rig.world.RunPhysicsSteps(30));  // settled on the floor: the suspension is compressed

  for (WheelCollider* wheel : rig.wheels) {
    // Fatal on purpose, since GetChild(0) below needs the child to exist.
    ASSERT_EQ(wheel->transform().childCount(), 1);
    const platform::Transform& shape = *wheel->transform().GetChild(0);
    EXPECT_EQ(shape.gameObject().name(), "Tyre");
    core::Vector3 position;
    core::Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    EXPECT_TRUE(core::Vector3::Approximately(shape.position(), position, 1e-4f))
        << "the drawn wheel follows the suspension";
    EXPECT_TRUE(core::Quaternion::Approximately(shape.rotation(), rotation, 0.01f)) << "and the steering";
  }
  const platform::Transform& frontShape = *rig.wheels[FL]->transform().GetChild(0);
  // Measured against the car, so a turn or tilt of the whole car does not count; one degree is
  // left as tolerance.
  EXPECT_GT(core::Quaternion::Angle(frontShape.rotation(), rig.car->transform().rotation()), 29)
      << "the front shapes show the 30 degree steer";
}

TEST(RearWheelDriveTest, WithoutAWheelShapeMakesNothing) {
  WheelRig rig;
  rig.Build([&](GameObject& on) { on.AddComponent<RearWheelDrive>(); });
  rig.Axes(1, 1);
  // Several frames, so a shape added after the first one would be noticed too.
  rig.world.RunFrames(3);
  for (WheelCollider* wheel : rig.wheels) EXPECT_EQ(wheel->transform().childCount(), 0);
}

// ---------------------------------------------------------------------------------------
// CarController

TEST(CarControllerDriverTest, DrivesFromTheVirtualAxesAndBrakesFromTheKeyboard) {
  WheelRig rig;
  CarController* driver = nullptr;
  rig.Build([&](GameObject& on) {
    driver = &on.AddComponent<CarController>();
    driver->motarForce = 400;
    driver->brakeForce = 250;
    driver->steerForce = 25;
    // This driver is told which wheel is which, whereas the RearWheelDrive tests hand over no
    // wheels and rely on their positions.
    driver->FL_wheel = rig.wheels[FL];
    driver->FR_wheel = rig.wheels[FR];
    driver->RL_wheel = rig.wheels[RL];
    driver->RR_wheel = rig.wheels[RR];
  });

  // Steer is -1 x 25 and torque is 1 x 400, the forces set above.
  rig.Axes(-1, 1);
  rig.world.RunFrame();
  EXPECT_EQ(CarController::instance.get(), driver);
  EXPECT_FLOAT_EQ(rig.wheels[FL]->steerAngle, -25);
  EXPECT_FLOAT_EQ(rig.wheels[FR]->steerAngle, -25);
  EXPECT_FLOAT_EQ(rig.wheels[RL]->motorTorque, 400);
  EXPECT_FLOAT_EQ(rig.wheels[RR]->motorTorque, 400);
  // The rear brake follows the keyboard's own axis, which no key moves yet, not the
  // on-screen throttle: the rear wheels drive and brake at once.
  EXPECT_FLOAT_EQ(rig.wheels[RL]->brakeTorque, 250);
  EXPECT_EQ(rig.wheels[FL]->brakeTorque, 0);

  // The on-screen throttle stays at 1; the key moves the keyboard's axis, the one that decides the
  // rear brake.
  rig.world.input().KeyDown(platform::Key::UpArrow);
  rig.world.RunFrame();
  EXPECT_EQ(rig.wheels[RL]->brakeTorque, 0) << "throttle on the keys releases the rear brake";
  EXPECT_EQ(rig.wheels[RR]->brakeTorque, 0);

  // Up is still held, so two rules meet at the rear wheels: space asks for 250 and the keyboard
  // throttle for 0. The throttle has to be applied last for the rear to end at 0.
  rig.world.input().KeyDown(platform::Key::Space);
  rig.world.RunFrame();
  for (Corner front : {FL, FR}) EXPECT_FLOAT_EQ(rig.wheels[front]->brakeTorque, 250) << "space brakes every wheel";
  EXPECT_EQ(rig.wheels[RL]->brakeTorque, 0) << "the keyboard throttle still decides the rear, in the same frame";

  rig.world.input().KeyUp(platform::Key::Space);
  rig.world.RunFrame();
  for (Corner front : {FL, FR}) EXPECT_FLOAT_EQ(rig.wheels[front]->brakeTorque, 250) << "space up frees the rear only";

  // With the key up the keyboard axis is back at rest within this frame, so the rear brakes again
  // even though the on-screen throttle is still 1.
  rig.world.input().KeyUp(platform::Key::UpArrow);
  rig.world.RunFrame();
  EXPECT_FLOAT_EQ(rig.wheels[RL]->brakeTorque, 250);
}

// ---------------------------------------------------------------------------------------
// EasySuspension

struct SuspensionCase {
  const char* label;
  float targetPosition;
  bool setSuspensionDistance;
  float expectedTravel;  ///< (m)
};

// With 250 kg on a wheel, the expected rates fit a 10 rad/s spring with a damping ratio of 0.8: 10
// x 10 x 250 = 25,000 N/m, and 2 x 0.8 x sqrt(25,000 x 250) = 4000. The travel for a half-way
// target is 2452.5 / 12,500, about 0.196 m. A target of 0 would make that divisor zero, so the
// rig's own 0.3 m is expected to stay.
TEST(EasySuspensionTest, SetsSpringDamperForcePointAndTravelFromTheLoad) {
  const float gravity = 9.81f;
  const SuspensionCase cases[] = {
      // 250 kg x g over (0.5 x 25,000 N/m): the car rests at half its travel.
      {"target half way", 0.5f, true, 250 * gravity / (0.5f * 25000)},
      {"target at full extension", 0.0f, true, 0.3f},
      {"travel left alone", 0.5f, false, 0.3f},
  };
  for (const SuspensionCase& c : cases) {
    SCOPED_TRACE(c.label);
    WheelRig rig;
    EasySuspension* suspension = nullptr;
    rig.Build([&](GameObject& on) {
      suspension = &on.AddComponent<EasySuspension>();
      suspension->setSuspensionDistance = c.setSuspensionDistance;
      // The target is an input to the travel sum, so it has to be in place before the component
      // first runs.
      for (WheelCollider* wheel : rig.wheels) wheel->suspensionSpring.targetPosition = c.targetPosition;
    });
    // The expected travel is computed from the constant above, so it holds only if the world uses
    // the same gravity.
    ASSERT_NEAR(rig.world.engine().physics().gravity().magnitude(), gravity, 1e-3f);
    // The step comes first because a wheel reports no sprung mass until physics has run; the frame
    // after it lets the component work from the measured load.
    ASSERT_TRUE(rig.world.RunPhysicsSteps(1));
    rig.world.RunFrame();

    for (WheelCollider* wheel : rig.wheels) {
      // Fatal, because the rates checked next are derived from this 250 kg.
      ASSERT_NEAR(wheel->sprungMass(), 250, 0.01f) << "a symmetric car shares its 1000 kg evenly";
      EXPECT_NEAR(wheel->suspensionSpring.spring, 25000, 0.5f);
      EXPECT_NEAR(wheel->suspensionSpring.damper, 4000, 0.1f);
      EXPECT_FLOAT_EQ(wheel->suspensionSpring.targetPosition, c.targetPosition) << "the target is kept";
      // Centre of mass 0.1 up, wheel 0.2 up, radius 0.3, shift 0.03.
      EXPECT_NEAR(wheel->forceAppPointDistance, 0.1f - 0.2f + 0.3f - 0.03f, 1e-5f);
      EXPECT_NEAR(wheel->suspensionDistance, c.expectedTravel, 1e-4f);
    }
  }
}

TEST(EasySuspensionTest, LeavesAWheelThatCarriesNothingAlone) {
  WheelRig rig;
  rig.Build([&](GameObject& on) { on.AddComponent<EasySuspension>(); });
  // An arbitrary value that differs from the 25,000 computed for a loaded wheel, so finding it
  // again shows that the spring was not written.
  rig.wheels[FL]->suspensionSpring.spring = 12345;
  // Before any physics step no wheel has been weighed: every rate would come out zero and
  // the car would drop onto its bump stops.
  rig.world.engine().RunFrame(0.001);
  // A frame of 1 ms is too short to trigger a fixed step. This is asserted because a single step
  // would give the wheels a load and void the case.
  ASSERT_EQ(rig.world.time().fixedStepCount(), 0);
  EXPECT_EQ(rig.wheels[FL]->sprungMass(), 0);
  EXPECT_FLOAT_EQ(rig.wheels[FL]->suspensionSpring.spring, 12345);
  EXPECT_FLOAT_EQ(rig.wheels[FL]->suspensionDistance, 0.3f);
}

// ---------------------------------------------------------------------------------------
// Drive

TEST(DriveTest, LogsBothAxesEveryFrame) {
  platform::TestWorld world;
  Drive* monitor = &world.engine().CreateObject("Monitor").AddComponent<Drive>();
  world.engine().virtualInput().SetAxis("Horizontal", 0.5f);
  world.engine().virtualInput().SetAxis("Vertical", -1);
  world.RunFrames(3);
  EXPECT_EQ(Drive::instance.get(), monitor);
  // Name and value are joined without a separator; a count of 3 means one line for each of the
  // three frames.
  EXPECT_EQ(world.CountLogged("inputHorizontal0.5"), 3);
  EXPECT_EQ(world.CountLogged("inputVertical-1"), 3);

  // The whole log is compared below, so the lines of the earlier frames have to go first.
  world.ClearLog();
  // 0.1f is not exactly 0.1; printed with a double's digits it would read 0.10000000149..., so
  // this value tests the shortest form.
  world.engine().virtualInput().SetAxis("Horizontal", 0.1f);
  // A reset axis reads 0 and is logged as "0", without a decimal point.
  world.engine().virtualInput().ResetAxis("Vertical");
  world.RunFrame();
  const std::vector<std::string> expected{"inputHorizontal0.1", "inputVertical0"};
  EXPECT_EQ(world.logLines(), expected) << "horizontal first, each value in its shortest form";
}

}  // namespace
