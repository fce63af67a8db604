#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"
#include "platform/physics/WheelSimulation.h"
#include "platform/testing/TestWorld.h"

using core::Quaternion;
using core::Vector3;
using platform::BoxCollider;
using platform::GameObject;
using platform::Rigidbody;
using platform::TestWorld;
using platform::WheelCollider;

namespace {

constexpr float kStep = 0.02f;           // the engine's fixed step (s)
constexpr float kThirtyKmh = 30 / 3.6f;  // (m/s)

// ---------------------------------------------------------------------------------------
// The friction curve on its own.

struct CurveCase {
  float slip;
  float grip;
  const char* where;
};

TEST(WheelFrictionCurve, FollowsTheCurveForEitherSign) {
  // Stiffness 2 doubles every value of the curve.
  const platform::WheelFrictionCurve curve{0.4f, 1, 0.8f, 0.5f, 2};
  const CurveCase cases[] = {
      {0, 0, "no slip, no grip"},
      {0.2f, 1, "half way up the rise"},
      {0.4f, 2, "the extremum"},
      {0.6f, 1.5f, "half way down to the asymptote"},
      {0.8f, 1, "the asymptote"},
      {5, 1, "far beyond, still the asymptote"},
      {-0.2f, -1, "negative slip, negative grip"},
      {-5, -1, "negative, beyond the asymptote"},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(curve.Evaluate(c.slip), c.grip, 1e-5f) << c.where;

  // A curve whose asymptote comes before its extremum drops straight to the asymptote.
  const platform::WheelFrictionCurve cliff{0.5f, 1, 0.2f, 0.3f, 1};
  EXPECT_NEAR(cliff.Evaluate(0.6f), 0.3f, 1e-6f);
  EXPECT_NEAR(cliff.Evaluate(0.5f), 1, 1e-6f);
}

// ---------------------------------------------------------------------------------------
// A box car on four wheels, on a floor (flat unless tilted), in the real physics world.

struct CarSetup {
  float mass = 1200;  // (kg)
  Vector3 centerOfMass{0, 0.3f, 0};
  float stiffness = 1;        // of both friction curves
  float startHeight = 0.25f;  // of the body's origin above the floor (m); rests at 0.23
  float yaw = 0;              // (degrees)
  float slope = 0;            // of the floor, falling toward +z (degrees)
};

/// Wheel layout: front left, front right, rear left, rear right; 1.6 m track, 2.6 m base.
constexpr std::array<Vector3, 4> kWheelMounts{Vector3{-0.8f, 0, 1.3f}, Vector3{0.8f, 0, 1.3f}, Vector3{-0.8f, 0, -1.3f},
                                              Vector3{0.8f, 0, -1.3f}};
constexpr float kRadius = 0.33f;
constexpr float kTravel = 0.2f;

class Car {
 public:
  Car(TestWorld& world, const CarSetup& setup = {}) {
    world.Build([&](platform::Engine& engine) {
      // The floor's top face passes through the origin, tilted about x by the slope.
      const Quaternion tilt = Quaternion::Euler(setup.slope, 0, 0);
      GameObject& floor = engine.CreateObject("floor");
      floor.transform().SetPositionAndRotation(tilt * Vector3{0, -0.5f, 0}, tilt);
      floorCollider = &floor.AddComponent<BoxCollider>();
      floorCollider->size = {400, 1, 400};

      GameObject& car = engine.CreateObject("car");
      car.transform().SetPositionAndRotation(tilt * Vector3{0, setup.startHeight, 0},
                                             tilt * Quaternion::Euler(0, setup.yaw, 0));
      body = &car.AddComponent<Rigidbody>();
      body->SetMass(setup.mass);
      body->SetCenterOfMass(setup.centerOfMass);
      auto& shell = car.AddComponent<BoxCollider>();
      shell.size = {1.7f, 0.5f, 4.0f};  // its underside rides 0.3 m above the wheel mounts
      shell.center = {0, 0.55f, 0};
      for (std::size_t i = 0; i < kWheelMounts.size(); ++i) {
        GameObject& mount = engine.CreateObject("wheel", &car.transform());
        mount.transform().SetLocalPosition(kWheelMounts[i]);
        WheelCollider& wheel = mount.AddComponent<WheelCollider>();
        wheel.radius = kRadius;
        wheel.suspensionDistance = kTravel;
        wheel.suspensionSpring = {35000, 4500, 0.5f};
        wheel.forwardFriction.stiffness = setup.stiffness;
        wheel.sidewaysFriction.stiffness = setup.stiffness;
        wheels[i] = &wheel;
      }
    });
  }

  void Drive(float rearTorque) {
    for (WheelCollider* wheel : wheels) wheel->motorTorque = 0;
    wheels[2]->motorTorque = wheels[3]->motorTorque = rearTorque;
  }
  void Brake(float torque) {
    for (WheelCollider* wheel : wheels) wheel->brakeTorque = torque;
  }
  void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }

  Vector3 position() const { return body->transform().position(); }
  Vector3 forward() const { return body->transform().forward(); }
  float forwardSpeed() const { return Vector3::Dot(body->velocity(), forward()); }

  BoxCollider* floorCollider = nullptr;
  Rigidbody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};
};

/// Runs physics steps until `done` holds or `seconds` have passed; the time it took.
template <class Until>
float RunUntil(TestWorld& world, float seconds, Until done) {
  float elapsed = 0;
  while (elapsed < seconds && !done()) {
    EXPECT_TRUE(world.RunPhysicsSteps(1));
    elapsed += kStep;
  }
  return elapsed;
}

// ---------------------------------------------------------------------------------------
// Sprung masses: the layout math, without stepping the world.

struct ShareCase {
  Vector3 centerOfMass;
  std::array<float, 4> shares;  // front left, front right, rear left, rear right (kg)
  const char* what;
};

TEST(WheelSprungMass, SharesTheMassSoTheMomentsBalance) {
  // 1000 kg; wheels at x = -+0.8, z = +-1.3. Moments: sum m z = M zc, sum m x = M xc.
  const ShareCase cases[] = {
      {{0, 0.3f, 0}, {250, 250, 250, 250}, "centred: an even split (height does not matter)"},
      {{0, 0, 0.3f}, {307.69f, 307.69f, 192.31f, 192.31f}, "forward: the front axle carries more"},
      {{0.4f, 0, 0}, {125, 375, 125, 375}, "to the right: the right wheels carry more"},
      {{0, 0, -2}, {0, 0, 500, 500}, "behind the rear axle: no negative share, the rear takes all"},
  };
  for (const ShareCase& c : cases) {
    TestWorld world;
    CarSetup setup;
    setup.mass = 1000;
    setup.centerOfMass = c.centerOfMass;
    setup.yaw = 90;  // the layout is read in the body's own frame, whatever its heading
    Car car(world, setup);
    platform::WheelSimulation::UpdateSprungMasses(*car.body, car.wheels);
    float total = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(car.wheels[i]->sprungMass(), c.shares[i], 0.05f) << c.what << ", wheel " << i;
      total += car.wheels[i]->sprungMass();
    }
    EXPECT_NEAR(total, 1000, 0.01f) << c.what;
  }
}

// ---------------------------------------------------------------------------------------
// The car on its wheels.

TEST(WheelCar, SettlesOnItsSuspensionAtTheTargetWithoutBouncing) {
  TestWorld world;
  CarSetup setup;
  setup.startHeight = 0.4f;  // dropped from 17 cm above its rest height
  Car car(world, setup);
  ASSERT_TRUE(world.RunPhysicsSteps(100));  // 2 s

  float low = car.position().y;
  float high = low;
  for (int step = 0; step < 100; ++step) {
    ASSERT_TRUE(world.RunPhysicsSteps(1));
    low = std::min(low, car.position().y);
    high = std::max(high, car.position().y);
  }
  EXPECT_LT(high - low, 0.002f) << "still bouncing after 2 s";
  for (WheelCollider* wheel : car.wheels) {
    ASSERT_TRUE(wheel->isGrounded());
    EXPECT_NEAR(wheel->sprungMass(), 300, 0.5f);
    platform::WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, car.floorCollider);
    EXPECT_NEAR(hit.force, 300 * 9.81f, 30) << "each wheel holds up its quarter of the car";
    // Rest at targetPosition (0.5) of the 0.2 m travel: the wheel centre 0.1 m above the
    // fully extended one, sitting on the floor.
    Vector3 centre;
    Quaternion rotation;
    wheel->GetWorldPose(centre, rotation);
    EXPECT_NEAR(centre.y, kRadius, 0.005f);
    EXPECT_NEAR(centre.y - wheel->transform().position().y, 0.5f * kTravel, 0.005f);
  }
}

TEST(WheelCar, MotorTorqueDrivesAlongTheWheelsForward) {
  for (const float torque : {400.0f, -400.0f}) {
    TestWorld world;
    CarSetup setup;
    setup.yaw = 90;  // facing world +x, so forward is the car's own, not the world's
    Car car(world, setup);
    ASSERT_TRUE(world.RunPhysicsSteps(50));
    const Vector3 start = car.position();
    car.Drive(torque);
    ASSERT_TRUE(world.RunPhysicsSteps(100));  // 2 s
    const Vector3 moved = car.position() - start;
    const float sign = torque > 0 ? 1.0f : -1.0f;
    EXPECT_GT(sign * moved.x, 2.0f) << torque << " N m: about 2 m/s² for 2 s";
    EXPECT_LT(std::fabs(moved.z), 0.05f) << "straight, with no steer";
    EXPECT_GT(sign * car.wheels[2]->rpm(), 0) << "the driven wheels turn the way the car goes";
    EXPECT_NEAR(car.wheels[0]->rpm() * 2 * core::Mathf::PI / 60 * kRadius, car.forwardSpeed(), 0.05f)
        << "a free front wheel rolls with the car";
  }
}

TEST(WheelCar, ReachesThirtyInAFewSecondsAndBrakesToAStopInAFewMetres) {
  TestWorld world;
  Car car(world);
  ASSERT_TRUE(world.RunPhysicsSteps(50));
  car.Drive(400);
  const float accelerating = RunUntil(world, 10, [&] { return car.forwardSpeed() >= kThirtyKmh; });
  EXPECT_LT(accelerating, 6.0f) << "2 x 400 N m on a 1200 kg car is about 2 m/s²";
  EXPECT_GT(accelerating, 3.0f);

  car.Drive(0);
  car.Brake(1500);
  const Vector3 braking = car.position();
  RunUntil(world, 10, [&] { return car.forwardSpeed() < 0.01f; });
  const float distance = Vector3::Distance(car.position(), braking);
  EXPECT_LT(distance, 9.0f);
  EXPECT_GT(distance, 2.5f) << "no tyre stops a car harder than its grip";
  EXPECT_LT(std::fabs(car.position().x), 0.1f) << "four locked wheels slide straight";
  EXPECT_EQ(car.wheels[0]->rpm(), 0) << "locked";
}

TEST(WheelCar, BrakedCarStandsStillForAMinuteOnTheFlatAndOnASlope) {
  for (const float slope : {0.0f, 8.0f}) {
    TestWorld world;
    CarSetup setup;
    setup.slope = slope;
    Car car(world, setup);
    car.Brake(1500);
    ASSERT_TRUE(world.RunPhysicsSteps(100));
    const Vector3 parked = car.position();
    float fastest = 0;
    for (int step = 0; step < 3000; ++step) {  // 60 s
      ASSERT_TRUE(world.RunPhysicsSteps(1));
      fastest = std::max(fastest, car.body->velocity().magnitude());
    }
    EXPECT_LT(Vector3::Distance(car.position(), parked), 0.01f) << slope << " degrees: no creep";
    EXPECT_LT(fastest, 0.005f) << slope << " degrees: no jitter";

    if (slope == 0) continue;
    // It is the brake that holds it: released, it rolls away downhill.
    car.Brake(0);
    ASSERT_TRUE(world.RunPhysicsSteps(100));
    EXPECT_GT(Vector3::Dot(car.position() - parked, car.forward()), 1.0f);
  }
}

TEST(WheelCar, CoastingCarRollsOnThenComesToRest) {
  TestWorld world;
  Car car(world);
  ASSERT_TRUE(world.RunPhysicsSteps(50));
  car.Drive(400);
  RunUntil(world, 10, [&] { return car.forwardSpeed() >= 3; });
  car.Drive(0);
  ASSERT_TRUE(world.RunPhysicsSteps(100));
  EXPECT_GT(car.forwardSpeed(), 2.5f) << "free wheels roll; only a little rolling resistance";
  RunUntil(world, 60, [&] { return car.forwardSpeed() < 1e-4f; });
  EXPECT_LT(car.forwardSpeed(), 1e-4f) << "and it does stop";
}

TEST(WheelCar, PositiveSteerTurnsRightInATightCircle) {
  TestWorld world;
  Car car(world);
  ASSERT_TRUE(world.RunPhysicsSteps(50));
  car.Steer(35);
  // Parking speed: hold about 2 m/s.
  float turned = 0;
  Vector3 heading = car.forward();
  Vector3 low{};
  Vector3 high{};
  bool measuring = false;
  float worstSlide = 0;
  for (int step = 0; step < 1500 && turned < 720; ++step) {
    car.Drive(car.forwardSpeed() < 2 ? 300.0f : 0.0f);
    ASSERT_TRUE(world.RunPhysicsSteps(1));
    const Vector3 now = car.forward();
    turned += Vector3::SignedAngle(heading, now, Vector3::up());
    heading = now;
    if (turned > 360) {  // first lap done: measure the second one
      if (!measuring) low = high = car.position();
      measuring = true;
      low = Vector3::Min(low, car.position());
      high = Vector3::Max(high, car.position());
      platform::WheelHit hit;
      if (car.wheels[2]->GetGroundHit(hit)) worstSlide = std::max(worstSlide, std::fabs(hit.sidewaysSlip));
    }
  }
  ASSERT_GE(turned, 720) << "positive steer turns the heading clockwise seen from above (to the right)";
  const float radius = ((high.x - low.x) + (high.z - low.z)) / 4;
  // Wheelbase 2.6 m at 35 degrees: the rear axle circles at 2.6 / tan 35 = 3.7 m.
  EXPECT_GT(radius, 3.0f);
  EXPECT_LT(radius, 5.5f);
  EXPECT_LT(worstSlide, 0.3f) << "the rear tyres grip: no spin";
}

TEST(WheelCar, WorldPoseFollowsSteerAndSpin) {
  TestWorld world;
  Car car(world);
  ASSERT_TRUE(world.RunPhysicsSteps(50));
  car.Steer(30);
  car.Drive(200);
  ASSERT_TRUE(world.RunPhysicsSteps(10));
  Vector3 centre;
  Quaternion rotation;
  car.wheels[0]->GetWorldPose(centre, rotation);
  // Spin turns about the wheel's right axis, so that axis shows the steer alone.
  const Vector3 right = rotation * Vector3::right();
  const Vector3 steered = car.body->transform().rotation() * (Quaternion::Euler(0, 30, 0) * Vector3::right());
  EXPECT_TRUE(Vector3::Approximately(right, steered, 1e-3f)) << right;
  platform::WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
  EXPECT_TRUE(Vector3::Approximately(hit.sidewaysDir, steered, 1e-3f)) << hit.sidewaysDir;
  EXPECT_TRUE(Vector3::Approximately(hit.forwardDir, Vector3::Cross(steered, Vector3::up()), 1e-3f))
      << "the tyre rolls along its steered heading: " << hit.forwardDir;
  // Rolling forward: the top of the wheel goes forward, a positive turn about right.
  car.Steer(0);
  car.wheels[2]->GetWorldPose(centre, rotation);
  const Vector3 topBefore = rotation * Vector3::up();
  ASSERT_TRUE(world.RunPhysicsSteps(1));
  car.wheels[2]->GetWorldPose(centre, rotation);
  const Vector3 topAfter = rotation * Vector3::up();
  EXPECT_GT(Vector3::Dot(topAfter - topBefore, car.forward()), 0);
}

TEST(WheelCar, TheSameDriveGivesTheSamePoseEveryTime) {
  auto drive = [] {
    TestWorld world;
    Car car(world);
    car.Drive(400);
    car.Steer(20);
    EXPECT_TRUE(world.RunPhysicsSteps(100));
    car.Drive(0);
    car.Brake(800);
    EXPECT_TRUE(world.RunPhysicsSteps(50));
    return std::make_pair(car.position(), car.body->transform().rotation());
  };
  const auto first = drive();
  const auto second = drive();
  EXPECT_EQ(first.first, second.first) << "bit for bit";
  EXPECT_EQ(first.second, second.second);
}

}  // namespace
