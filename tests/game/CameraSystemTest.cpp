/*
 * Steps a CarCameraSystem through physics and checks its shake, field of view, pull toward the
 * chase marker, and switching on, off and between views. Most tests build a CarCameraRig and call
 * Start, which hands the car and its mounts to the system; after that, physics steps turn the
 * system's state into a velocity on the rig's rigid body. Shake and pull both end up in that
 * velocity, so the shake tests set m_MoveSensitivity to 0 before reading it. The field of view
 * test works on the camera directly and needs neither Start nor steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "CarCameraRig.h"
#include "cameras/CarCameraSystem.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/physics/Rigidbody.h"

using core::Quaternion;
using core::Vector3;

namespace {

/// The rig's sideways and upward speed in the last step, with the pull toward the marker
/// switched off so only the shake moves it.
core::Vector2 ShakeVelocity(CarCameraRig& r) {
  // Projected on the rig's own axes, because the rig may be turned and world x and y would then
  // mix the two shake directions.
  const Vector3 v = r.rigBody->velocity();
  const platform::Transform& rig = r.rigObject->transform();
  return {Vector3::Dot(v, rig.right()), Vector3::Dot(v, rig.up())};
}

}  // namespace

TEST(CameraSystem, ShakeSweepsEachCycleOneWayAndBackAndWeakensByOnePointThree) {
  CarCameraRig r;
  r.Start();
  r.rig->m_MoveSensitivity = 0;
  // Four shakes in 1 s make a cycle of 0.25 s. Zero shakes would mean dividing by zero, so that
  // axis gets the largest float as its cycle length instead.
  r.rig->AddCameraShake({4, 0}, 1, {2, 0});
  EXPECT_FLOAT_EQ(r.rig->m_CycleLength.x, 0.25f);
  EXPECT_EQ(r.rig->m_CycleLength.y, std::numeric_limits<float>::max());

  // Sideways speed sin(2 (t - L/2) / L) x strength / L at the 0.02 s steps: within
  // sin(1) x 8 = 6.73 either way in the first cycle; the 13th step (0.26 s) starts the second
  // cycle at 2 / 1.3 = 1.54.
  struct Sample {
    int step;
    float sideways;
    float strength;
  };
  // Step 1 (t = 0.02) gives sin(-0.84) x 8 = -5.957. The step that passes 0.25 s restarts the
  // cycle at t = 0, so step 13 gives sin(-1) x 1.5385 / 0.25 = -5.178. A cycle thus takes 13
  // steps, with new strengths at steps 13, 26 and 39.
  const Sample samples[] = {
      {1, -5.9571f, 2},        {6, -0.3199f, 2},       {12, 6.3648f, 2},        {13, -5.1783f, 1.5385f},
      {14, -4.5824f, 1.5385f}, {25, 4.8960f, 1.5385f}, {26, -3.9833f, 1.1834f}, {51, 2.8970f, 0.9103f},
  };
  int step = 0;
  float widest = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.step);
    // The step count carries over between samples, so they must be listed in ascending order.
    while (step < s.step) {
      r.Step();
      ++step;
      widest = std::max(widest, std::abs(ShakeVelocity(r).x));
      EXPECT_NEAR(ShakeVelocity(r).y, 0, 1e-6f);  // no shakes asked for on the up axis
    }
    EXPECT_NEAR(ShakeVelocity(r).x, s.sideways, 2e-3f);
    EXPECT_NEAR(r.rig->m_Speed.x, s.strength, 1e-4f);
    EXPECT_TRUE(r.rig->m_Active);
  }
  EXPECT_LE(widest, std::sin(1.0f) * 8);
  // The second run of 1 s has used the duration up; the next step notices and stops.
  r.Step();
  EXPECT_FALSE(r.rig->m_Active);
  EXPECT_EQ(r.rigBody->velocity(), Vector3::zero());
}

TEST(CameraSystem, SecondShakeWaitsForTheFirstAndZeroShakesBarelyMove) {
  CarCameraRig r;
  r.Start();
  r.rig->m_MoveSensitivity = 0;
  r.rig->AddCameraShake({0, 2}, 1, {3, 1});
  r.rig->AddCameraShake({5, 5}, 4, {9, 9});  // ignored: one runs
  EXPECT_EQ(r.rig->m_Duration, 1);
  EXPECT_EQ(r.rig->m_Speed, (core::Vector2{3, 1}));
  EXPECT_EQ(r.rig->m_CycleLength.x, std::numeric_limits<float>::max());
  EXPECT_FLOAT_EQ(r.rig->m_CycleLength.y, 0.5f);

  r.world.RunPhysicsSteps(10);
  // No x cycle ever completes: the strength stays and the offset is divided by the largest float.
  EXPECT_EQ(r.rig->m_Speed.x, 3);
  // With so long a cycle the sine stays at sin(-1), which gives about 0.84 x 3 / 3.4e38, or 7e-39.
  EXPECT_LT(std::abs(ShakeVelocity(r).x), 1e-30f);
  // At t = 0.2 with a cycle of 0.5 s this is sin(-0.2) x 1 / 0.5, about -0.4.
  EXPECT_GT(std::abs(ShakeVelocity(r).y), 0.1f);

  // With the 0.2 s already run this makes 1.3 s, past the shake's duration of 1 s.
  r.world.AdvanceGameTime(1.1);
  EXPECT_FALSE(r.rig->m_Active);
  r.rig->AddCameraShake({5, 5}, 4, {9, 9});  // now it starts
  EXPECT_EQ(r.rig->m_Duration, 4);
}

TEST(CameraSystem, LerpCameraFOVTakesOneStepPerCall) {
  CarCameraRig r;
  r.camera->fieldOfView = 60;
  // Each call covers a tenth of what is left to 90: 60 + 3 = 63, 63 + 2.7 = 65.7, 65.7 + 2.43 =
  // 68.13.
  const float expected[] = {63, 65.7f, 68.13f};
  for (float fov : expected) {
    r.rig->LerpCameraFOV(90, 0.1f);
    EXPECT_NEAR(r.camera->fieldOfView, fov, 1e-4f);
  }
  r.rig->LerpCameraFOV(90, 7);  // the factor is clamped: no overshoot
  EXPECT_EQ(r.camera->fieldOfView, 90);
  r.rig->SetCameraFOV(45);
  EXPECT_EQ(r.camera->fieldOfView, 45);
}

TEST(CameraSystem, PullClosesTheGapByGainTimesStep) {
  struct Case {
    float gain;
    float gapLeft;  // after one 0.02 s step
  };
  // The share left is 1 - gain x 0.02. With gain 10 the rig goes a fifth of the way from (0, 5,
  // -10) to (0.3, 2, -5), reaching (0.06, 4.4, -9).
  const Case cases[] = {{10, 0.8f}, {5, 0.9f}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    CarCameraRig r;
    r.Start();
    r.rig->m_MoveSensitivity = c.gain;
    r.Step();
    const Vector3 gap = CarCameraRig::kChase2 - CarCameraRig::kRigStart;
    const Vector3 expected = CarCameraRig::kChase2 - gap * c.gapLeft;
    EXPECT_NEAR(Vector3::Distance(r.rigObject->transform().position(), expected), 0, 1e-3f);
  }
}

TEST(CameraSystem, DeativateStopsTheRigAndActivateSetsItGoingAgain) {
  CarCameraRig r;
  r.Start();
  EXPECT_TRUE(r.rig->m_Inisalized);
  EXPECT_TRUE(r.rig->m_IsActive);
  EXPECT_EQ(r.rigBody->interpolation, platform::RigidbodyInterpolation::Interpolate);
  r.world.RunPhysicsSteps(3);
  // Lasts 5 s, so it is still unfinished when the rig is stopped; the 20 steps below show that it
  // no longer moves anything.
  r.rig->AddCameraShake({2, 2}, 5, {4, 4});

  r.rig->Deativate();
  EXPECT_FALSE(r.rig->m_IsActive);
  EXPECT_FALSE(r.rig->enabled());
  EXPECT_TRUE(r.rigBody->isKinematic());
  EXPECT_EQ(r.rigBody->interpolation, platform::RigidbodyInterpolation::None);
  const Vector3 at = r.rigObject->transform().position();
  r.world.RunPhysicsSteps(20);
  EXPECT_EQ(r.rigObject->transform().position(), at);
  EXPECT_EQ(r.rigBody->velocity(), Vector3::zero());

  r.rig->Activate();
  EXPECT_TRUE(r.rig->enabled());
  EXPECT_FALSE(r.rigBody->isKinematic());
  r.world.RunPhysicsSteps(3);
  EXPECT_NE(r.rigObject->transform().position(), at);
}

TEST(CameraSystem, FirstPersonRidesOnTheMountAndThirdPersonLetsGoWhereItIs) {
  CarCameraRig r;
  r.Start();
  platform::Transform& seat = r.Mount("Seat", {0.4f, 1.1f, 0.2f});
  r.car->transform().SetRotation(Quaternion::Euler(0, 90, 0));

  r.rig->FirstPersonMode(&seat);
  EXPECT_FALSE(r.rig->m_IsActive);
  EXPECT_EQ(r.rigObject->transform().parent(), &seat);
  EXPECT_TRUE(Vector3::Approximately(r.rigObject->transform().position(), seat.position()));
  EXPECT_TRUE(Quaternion::Approximately(r.rigObject->transform().rotation(), seat.rotation()));

  // The car covers 2 units in the half second, and the rig has to come along through its parent,
  // since its own system is inactive.
  r.carBody->SetVelocity({0, 0, 4});
  r.world.AdvanceGameTime(0.5);
  EXPECT_TRUE(Vector3::Approximately(r.rigObject->transform().position(), seat.position(), 1e-3f));

  // Taken before the switch: unparenting must keep the world position, so the chase view starts
  // from the seat without a jump.
  const Vector3 leftAt = r.rigObject->transform().position();
  r.rig->ThirdPersonMode();
  EXPECT_EQ(r.rigObject->transform().parent(), nullptr);
  EXPECT_TRUE(Vector3::Approximately(r.rigObject->transform().position(), leftAt));
  EXPECT_TRUE(r.rig->m_IsActive);
  EXPECT_FALSE(r.rigBody->isKinematic());
}

TEST(CameraSystem, RigWithoutABodySaysSoOnceAndStaysPut) {
  // Built by hand because CarCameraRig adds a rigid body. This rig has no camera child either, so
  // the field of view blast below must also cope without one.
  platform::TestWorld world;
  CarCameraSystem* rig = nullptr;
  platform::GameObject* car = nullptr;
  world.Build([&](platform::Engine& e) {
    car = &e.CreateObject("Car");
    rig = &e.CreateObject("BareRig").AddComponent<CarCameraSystem>();
  });
  platform::Transform& t = car->transform();
  rig->InIt(Vector3::zero(), &t, &t, &t, &t, &t, &t, &t, &t, &t, &t);
  world.RunPhysicsSteps(10);
  rig->AddCameraShake({1, 1}, 1, {1, 1});
  rig->AddCameraFOVBlast(5, 1);
  world.RunPhysicsSteps(10);
  // Twenty steps and two effect requests have passed by now, so a count of 1 shows that the
  // message is not repeated per step or per call.
  EXPECT_EQ(world.CountLogged("Camera System - 'BareRig' has no rigid body to move"), 1);
  EXPECT_EQ(rig->transform().position(), Vector3::zero());
}
