#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "CarCameraRig.h"
#include "cameras/CarCameraSystem.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/physics/BoxCollider.h"

using core::Quaternion;
using core::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(CarCameraSystem, ViewsCycleTwoOneHoodThreeAndEachChaseViewTakesItsMount) {
  CarCameraRig r;
  r.rig->ChangeView();  // no car yet: nothing to move to
  EXPECT_EQ(r.rig->AtPos(), 3);
  EXPECT_FALSE(r.rig->m_Inisalized);

  r.Start();
  struct Case {
    int view;
    Vector3 offset;  // the mount's x and y
    float distance;  // the mount's z
    const char* cameraParent;
  };
  const Case cases[] = {
      {2, {0.3f, 2, 0}, -5, "CarCameraRig"}, {1, {0, 1.5f, 0}, -4, "CarCameraRig"},
      {4, {0, 1.5f, 0}, -4, "CameraPos4"},  // the hood keeps the last chase figures
      {3, {0, 3, 0}, -7, "CarCameraRig"},    {2, {0.3f, 2, 0}, -5, "CarCameraRig"},
      {1, {0, 1.5f, 0}, -4, "CarCameraRig"}, {4, {0, 1.5f, 0}, -4, "CameraPos4"},
  };
  bool first = true;
  for (const Case& c : cases) {
    if (!first) r.rig->ChangeView();
    first = false;
    SCOPED_TRACE(c.view);
    EXPECT_EQ(r.rig->AtPos(), c.view);
    EXPECT_EQ(r.rig->m_OffSet, c.offset);
    EXPECT_EQ(r.rig->DistanceFromCar(), c.distance);
    EXPECT_EQ(r.camera->transform().parent()->gameObject().name(), c.cameraParent);
    EXPECT_EQ(r.camera->transform().localPosition(), Vector3::zero());
  }
  EXPECT_EQ(r.rig->LayerMask(), 8187);
  EXPECT_FALSE(r.world.Logged("Camera Out Of range"));
}

TEST(CarCameraSystem, ChaseMarkerSwingsFromTheNoseTowardTheTravelBySpeedOverThirty) {
  struct Case {
    float speedAlongX;  // m/s, the car still facing +z
    Vector3 heading;
  };
  const float half = std::sqrt(0.5f);
  const Case cases[] = {
      {0, {0, 0, 1}},         // at rest: straight behind the nose
      {15, {half, 0, half}},  // halfway: 45 degrees
      {30, {1, 0, 0}},        // from 30 on, the direction of travel
      {60, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speedAlongX);
    CarCameraRig r;
    r.Start();
    r.carBody->SetVelocity({c.speedAlongX, 0, 0});
    const Vector3 carAtStep = r.car->transform().position();
    r.Step();
    ExpectNear(r.Marker(), carAtStep + Vector3{0.3f, 2, 0} + c.heading * -5);
  }
}

// Reversing into a bay: the travel points behind the nose, and a swing toward it would turn
// the heading through whatever plane the body's slightest bounce picks, lifting the chase
// view over the roof or driving it into the ground. It swings toward the mirrored travel.
TEST(CarCameraSystem, ReversingKeepsTheChaseViewBehindTheCarAndOnTheArc) {
  struct Case {
    const char* what;
    Vector3 velocity;  // the car still facing +z
    Vector3 heading;
  };
  const float half = std::sqrt(0.5f);
  const float eighth = 22.5f * 3.14159265f / 180;
  const Case cases[] = {
      {"straight back, settling", {0, 0.003f, -7}, {0, 0, 1}},
      {"straight back, rising", {0, -0.003f, -7}, {0, 0, 1}},
      {"on an arc at 15", {-15 * half, 0, -15 * half}, {std::sin(eighth), 0, std::cos(eighth)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarCameraRig r;
    r.Start();
    r.carBody->SetVelocity(c.velocity);
    const Vector3 carAtStep = r.car->transform().position();
    r.Step();
    ExpectNear(r.Marker(), carAtStep + Vector3{0.3f, 2, 0} + c.heading * -5, 2e-3f);
  }
}

TEST(CarCameraSystem, LookBackOutranksRightWhichOutranksLeftUntilLookForward) {
  struct Case {
    std::vector<void (CarCameraSystem::*)()> calls;
    Vector3 marker;
    bool facesCar;
  };
  using C = CarCameraSystem;
  const Case cases[] = {
      {{&C::LookLeft}, CarCameraRig::kLeft, true},
      {{&C::LookLeft, &C::LookRight}, CarCameraRig::kRight, true},
      {{&C::LookRight, &C::LookLeft}, CarCameraRig::kRight, true},
      {{&C::LookLeft, &C::LookRight, &C::LookBack}, CarCameraRig::kRear, true},
      {{&C::LookBack, &C::LookLeft}, CarCameraRig::kRear, true},
      {{&C::LookBack, &C::LookRight, &C::LookForward}, CarCameraRig::kChase2, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    CarCameraRig r;
    r.Start();
    for (auto call : cases[i].calls) (r.rig->*call)();
    r.Step();
    ExpectNear(r.Marker(), cases[i].marker);
    // Looking aside or back, the rig turns to the car itself; forward, to the look-at point.
    EXPECT_EQ(r.rig->m_LookAtPos.get(),
              cases[i].facesCar ? &r.car->transform() : r.car->transform().Find("CameraLookAt"));
    const Vector3 lookTarget = cases[i].facesCar ? Vector3::zero() : CarCameraRig::kLookAt;
    ExpectNear(r.rigObject->transform().forward(), (lookTarget - CarCameraRig::kRigStart).normalized());
  }
}

TEST(CarCameraSystem, HoodLooksTurnTheCameraOnItsMountAndLeaveTheRigAlone) {
  struct Case {
    std::function<void(CarCameraSystem&)> look;
    float yaw;  // degrees about the mount's up axis
    Vector3 local;
  };
  const Case cases[] = {
      {[](CarCameraSystem& rig) { rig.LookBack(); }, 180, {0, 0.15f, -2}},
      {[](CarCameraSystem& rig) { rig.LookRight(); }, 90, {0, 0, 0.5f}},
      {[](CarCameraSystem& rig) { rig.LookLeft(); }, -90, {0, 0, 0.5f}},
      {[](CarCameraSystem& rig) {
         rig.LookLeft();
         rig.LookRight();
       },
       90,
       {0, 0, 0.5f}},
      {[](CarCameraSystem& rig) {
         rig.LookBack();
         rig.LookForward();
       },
       0,
       {0, 0, 0}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    CarCameraRig r;
    r.Start();
    r.world.RunPhysicsSteps(20);
    r.rig->ChangeView();
    r.rig->ChangeView();
    ASSERT_EQ(r.rig->AtPos(), 4);
    const Vector3 marker = r.Marker();
    const Quaternion rigTurn = r.rigObject->transform().rotation();
    // A wall across the way to the marker: no clip check runs in the hood view.
    r.Wall({0, 1, -2.5f}, {10, 10, 0.2f});

    cases[i].look(*r.rig);
    r.world.RunPhysicsSteps(5);
    EXPECT_TRUE(Quaternion::Approximately(r.camera->transform().localRotation(),
                                          Quaternion::AngleAxis(cases[i].yaw, Vector3::up())));
    ExpectNear(r.camera->transform().localPosition(), cases[i].local);
    EXPECT_EQ(r.Marker(), marker);
    EXPECT_TRUE(Quaternion::Approximately(r.rigObject->transform().rotation(), rigTurn));
  }
}

// While the camera rides the hood the rig idles where the last chase view left it; the next
// chase view starts behind the car where it is now, not sweeping in from back there.
TEST(CarCameraSystem, LeavingTheHoodViewStartsTheChaseViewBehindTheCarAsItIsNow) {
  CarCameraRig r;
  r.Start();
  r.world.RunPhysicsSteps(30);
  r.rig->ChangeView();
  r.rig->ChangeView();
  ASSERT_EQ(r.rig->AtPos(), 4);
  r.car->transform().SetPosition({0, 0, 40});  // driven on in the hood view
  r.world.RunPhysicsSteps(5);

  r.rig->ChangeView();
  ASSERT_EQ(r.rig->AtPos(), 3);
  const Vector3 behind{0, 3, 40 - 7};  // the third mount: 3 up, 7 back
  ExpectNear(r.rigObject->transform().position(), behind);
  EXPECT_EQ(r.camera->transform().parent(), &r.rigObject->transform());
  r.world.RunPhysicsSteps(5);
  ExpectNear(r.rigObject->transform().position(), behind, 0.05f);
}

TEST(CarCameraSystem, ClipCheckKeepsTheMarkerOnTheCarsSideOfAWallAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(CarCameraRig&)> add;
    bool pulled;
  };
  // The chase marker is at (0.3, 2, -5); a wall across z = -3 stands between it and the car.
  const Case cases[] = {
      {"a wall",
       [](CarCameraRig& r) {
         r.Wall({0, 1, -3}, {10, 10, 0.2f});
       },
       true},
      {"a wall on layer 12",
       [](CarCameraRig& r) {
         r.Wall({0, 1, -3}, {10, 10, 0.2f}, 12);
       },
       true},
      {"a wall on the ignore-ray-cast layer",
       [](CarCameraRig& r) {
         r.Wall({0, 1, -3}, {10, 10, 0.2f}, 2);
       },
       false},
      {"a wall on layer 13",
       [](CarCameraRig& r) {
         r.Wall({0, 1, -3}, {10, 10, 0.2f}, 13);
       },
       false},
      {"a trigger zone",
       [](CarCameraRig& r) {
         r.Wall({0, 1, -3}, {10, 10, 0.2f}, 0, true);
       },
       false},
      {"the car's own spoiler",
       [](CarCameraRig& r) {
         platform::Transform& spoiler = r.Mount("Spoiler", {0, 1.2f, -3});
         spoiler.gameObject().AddComponent<platform::BoxCollider>().size = {3, 2, 0.4f};
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarCameraRig r;
    c.add(r);
    r.Start();
    r.Step();
    if (c.pulled) {
      // On the ray from the car, at the wall's near face (z = -2.9), then half a unit out
      // along its normal.
      const Vector3 onFace = Vector3{0.3f, 2, -5} * (2.9f / 5);
      ExpectNear(r.Marker(), onFace + Vector3{0, 0, 0.5f});
    } else {
      ExpectNear(r.Marker(), CarCameraRig::kChase2);
    }
  }
}

TEST(CarCameraSystem, ChaseRigStartingBehindAWallEndsOnTheCarsSide) {
  CarCameraRig r;
  r.Wall({0, 1, -3}, {10, 10, 0.2f});
  r.Start();
  ASSERT_LT(r.rigObject->transform().position().z, -3.1f);
  r.world.AdvanceGameTime(2);
  EXPECT_GT(r.rigObject->transform().position().z, -2.9f);
  ExpectNear(r.rigObject->transform().position(), r.Marker(), 0.01f);
}

TEST(CarCameraSystem, FieldOfViewBlastRisesForAQuarterAndFallsAtAThirdOfTheRate) {
  CarCameraRig r;
  r.Start();
  r.camera->fieldOfView = 60;
  r.rig->AddCameraShake({1, 1}, 10, {0, 0});
  r.rig->AddCameraFOVBlast(20, 2);

  // The clock moves in 1/60 s frames: the frame that crosses 0.5 s already falls, so the
  // peak is a rising frame short of 80.
  struct Sample {
    int frame;
    float fieldOfView;
    float change;  // over that frame (degrees)
  };
  const float rise = 40.0f / 60;
  const float fall = -40.0f / 3 / 60;
  const Sample samples[] = {
      {1, 60 + rise, rise},
      {15, 70, rise},
      {29, 60 + 29 * rise, rise},
      {30, 60 + 29 * rise + fall, fall},
      {75, 60 + 29 * rise + 46 * fall, fall},
  };
  int frame = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.frame);
    float before = r.camera->fieldOfView;
    while (frame < s.frame) {
      before = r.camera->fieldOfView;
      r.world.RunFrame();
      ++frame;
    }
    EXPECT_NEAR(r.camera->fieldOfView, s.fieldOfView, 1e-3f);
    EXPECT_NEAR(r.camera->fieldOfView - before, s.change, 1e-4f);
  }
  EXPECT_NEAR(60 + 29 * rise, 80, 0.7f);
  EXPECT_TRUE(r.rig->FOVBlastActive());
  // Back on the base, exactly, about 2 s in; then the blast is over.
  r.world.AdvanceGameTime(2.05 - frame / 60.0);
  EXPECT_EQ(r.camera->fieldOfView, 60);
  EXPECT_FALSE(r.rig->FOVBlastActive());
}

TEST(CarCameraSystem, NegativeBlastDipsForAQuarterThenSnapsBackToItsBase) {
  CarCameraRig r;
  r.Start();
  r.camera->fieldOfView = 60;
  r.rig->AddCameraShake({1, 1}, 10, {0, 0});
  r.rig->AddCameraFOVBlast(-20, 2);
  r.world.RunFrames(29);
  EXPECT_NEAR(r.camera->fieldOfView, 60 - 29 / 60.0f * 40, 0.01f);
  EXPECT_TRUE(r.rig->FOVBlastActive());
  r.world.RunFrames(2);  // the first frame past the quarter finds it below the base
  EXPECT_EQ(r.camera->fieldOfView, 60);
  EXPECT_FALSE(r.rig->FOVBlastActive());
}

TEST(CarCameraSystem, BlastHoldsWhileNoShakeRunsAndGoesOnWithTheNext) {
  CarCameraRig r;
  r.Start();
  r.camera->fieldOfView = 60;
  r.rig->AddCameraFOVBlast(20, 2);
  r.world.AdvanceGameTime(0.5);
  EXPECT_EQ(r.camera->fieldOfView, 60);  // no shake yet: the blast's clock stands still

  r.rig->AddCameraShake({1, 1}, 0.3f, {0, 0});
  r.world.AdvanceGameTime(0.6);
  const float left = r.camera->fieldOfView;
  EXPECT_GT(left, 65);
  EXPECT_FALSE(r.rig->m_Active);
  r.world.AdvanceGameTime(1);
  EXPECT_EQ(r.camera->fieldOfView, left);
  EXPECT_TRUE(r.rig->FOVBlastActive());

  r.rig->AddCameraShake({1, 1}, 5, {0, 0});
  r.world.AdvanceGameTime(3);
  EXPECT_EQ(r.camera->fieldOfView, 60);
  EXPECT_FALSE(r.rig->FOVBlastActive());
}

TEST(CarCameraSystem, RemovedCarLeavesTheRigAtRestEvenFromTheHoodView) {
  CarCameraRig r;
  r.Start();
  r.world.RunPhysicsSteps(10);
  r.rig->ChangeView();
  r.rig->ChangeView();  // the hood: the camera rides on the car
  r.world.engine().Destroy(*r.car);
  r.world.RunFrame();
  const Vector3 at = r.rigObject->transform().position();
  r.world.RunPhysicsSteps(10);
  EXPECT_EQ(r.rigObject->transform().position(), at);
  EXPECT_EQ(r.rig->AffectedCamera(), nullptr);  // went with the car's mount
  r.rig->ChangeView();
  r.rig->LookBack();
  r.rig->AddCameraFOVBlast(10, 1);
  r.world.RunPhysicsSteps(5);
}
