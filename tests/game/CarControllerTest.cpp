/*
 * Drives a simulated car and checks how gas, brake, gear, steering, barriers and a parking spot
 * change its state. Each test builds its own CarTestRig, gives it input through axes or through
 * static events such as OnApplyAccel, advances it with Steps or RunFrame, and then reads the car's
 * fields, wheels and log. Order matters: axes take effect once a frame has read them, and torques
 * are compared after a physics step. Products such as 50 * 6 count physics steps at 50 to the
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/AudioSource.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "tests/game/CarTestRig.h"

namespace {

// The object must carry a LensFlare, since the result is dereferenced directly; 0 is taken as the
// light being off.
float Brightness(platform::GameObject* light) { return light->GetComponent<platform::LensFlare>()->brightness; }

TEST(CarController, IdleCarBrakesFromItsSecondStep) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  rig.Steps(1);
  EXPECT_TRUE(car.breakF) << "no gas and an engine term of 0 set the idle brake";
  // The flag shows after one step but the wheels are compared after two, because braking is
  // expected from the second step on.
  rig.Steps(1);
  for (auto* wheel : {car.frontLW, car.frontRW, car.rearLW, car.rearRW}) EXPECT_EQ(wheel->brakeTorque, car.breakForce);
}

TEST(CarController, EngineTermRisesTowardItsMaximumWhileTheGasIsHeld) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  rig.Axes(1);
  rig.world.RunFrame();  // the car reads the throttle axis in its per-frame update
  ASSERT_EQ(car.verticalInput, 1);
  ASSERT_EQ(car.engineRPM, 0);
  // Raised after the frame, so verticalInput is already 1 when the first torque is computed; with
  // 0 there the product would be 0.
  SimpleCarController::OnApplyAccel.Raise();
  rig.Steps(1);
  // A step adds a fifth of the distance left to 700: 0 + 700 x 0.2 = 140, then 140 + 560 x 0.2 =
  // 252.
  EXPECT_FLOAT_EQ(car.engineRPM, 140);
  EXPECT_FLOAT_EQ(car.rearLW->motorTorque, 1 * (0 + car.motarForce))
      << "the torque uses the term before this step's rise";
  rig.Steps(1);
  EXPECT_FLOAT_EQ(car.engineRPM, 252);
  // This torque is built from 140, the term at the start of the second step, although the term now
  // reads 252.
  EXPECT_FLOAT_EQ(car.rearRW->motorTorque, 140 + car.motarForce);
  EXPECT_EQ(car.frontLW->motorTorque, 0) << "rear-wheel drive";
}

TEST(CarController, ReleasedGasBrakesWithin160Steps) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  rig.HoldGas();
  rig.Steps(150);  // the term is at 700 to float precision; the car is moving
  ASSERT_NEAR(car.engineRPM, 700, 0.01f);
  ASSERT_GT(car.speed, 1);
  rig.ReleaseGas();
  int steps = 0;
  // The bound ends the loop if the brake never comes on; steps is then 200, which neither branch
  // of the check below accepts.
  while (!car.breakF && steps < 200) {
    rig.Steps(1);
    ++steps;
  }
  // 700 x 0.95^n falls to 0.2 or below at n = 160, unless the car has stopped first.
  EXPECT_TRUE(steps == 160 || (steps < 160 && car.speed <= 1)) << steps << " steps, " << car.speed << " km/h";
}

/// Runs `count` physics steps and counts those in which the car was not held: some wheel
/// without the full brake torque, or a driven wheel with motor torque.
int StepsNotHeld(CarTestRig& rig, int count) {
  SimpleCarController& car = *rig.car;
  int notHeld = 0;
  // Sampling after every single step catches a lapse of one step that a check at the end would
  // miss. Torques are compared exactly, so partial braking also counts as not held.
  for (int i = 0; i < count; ++i) {
    rig.Steps(1);
    bool held = car.rearLW->motorTorque == 0 && car.rearRW->motorTorque == 0;
    for (auto* wheel : {car.frontLW, car.frontRW, car.rearLW, car.rearRW})
      held = held && wheel->brakeTorque == car.breakForce;
    if (!held) ++notHeld;
  }
  return notHeld;
}

TEST(CarController, BrakeBeatsGasUntilTheGasIsPressedAgain) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  rig.HoldGas();
  rig.Steps(50);
  ASSERT_GT(rig.SpeedKmh(), 5) << "moving before the brake";

  SimpleCarController::OnApplyBreak.Raise();  // the gas pedal stays down, throttle axis at 1
  // Checked before any step has run: the event itself drops the gas, while the engine term is
  // compared after the next step.
  EXPECT_FALSE(car.gasAccel);
  EXPECT_TRUE(rig.world.Logged("break forece should true"));
  rig.Steps(1);
  EXPECT_EQ(car.engineRPM, 0);
  EXPECT_EQ(StepsNotHeld(rig, 150), 0) << "with both pedals down the brake wins every step";
  SimpleCarController::OnApplyAccel.Raise();  // the gas pressed anew over the held brake
  EXPECT_EQ(StepsNotHeld(rig, 100), 0);
  EXPECT_LT(rig.SpeedKmh(), 0.05f) << "the car has stopped against a held gas pedal";

  SimpleCarController::OnStopBreak.Raise();  // the gas pedal is still held down
  EXPECT_TRUE(rig.world.Logged("break point should invoked"));
  // Distance from this point shows slow creep adding up over 150 steps, which a single speed
  // reading could hide.
  const core::Vector3 released = rig.Position();
  rig.Steps(150);
  EXPECT_EQ(car.engineRPM, 0);
  EXPECT_TRUE(car.breakF) << "the idle rule holds the car";
  EXPECT_LT((rig.Position() - released).magnitude(), 0.05f) << "no driving off on a gas pedal not pressed again";

  rig.HoldGas();
  rig.Steps(1);
  // One step after the new press the term is 140, so it climbs from 0 again and does not resume an
  // earlier value.
  EXPECT_FLOAT_EQ(car.engineRPM, 140);
  rig.Steps(50);
  EXPECT_GT(rig.SpeedKmh(), 3) << "pressed again, the gas drives";
}

TEST(CarController, SpeedCapCutsTheMotorAndFreezesTheInputs) {
  // Downhill, so the car stays above the cap with the motor cut.
  CarTestRig rig(0, 8);
  SimpleCarController& car = *rig.car;
  rig.HoldGas();
  int steps = 0;
  while (car.speed < car.maxSpeed && steps < 50 * 20) {
    rig.Steps(1);
    ++steps;
  }
  ASSERT_GE(car.speed, car.maxSpeed) << "full throttle reaches the cap";
  EXPECT_LT(steps, 50 * 8) << "within a few seconds";
  // Both values differ from the ones held so far (1 and 0), so a car that still read its inputs
  // would fail the checks below.
  rig.Axes(0.25f, 0.5f);
  for (int i = 0; i < 30; ++i) {
    rig.world.RunFrame();
    // Stops the test if the car drops below the cap, where the frozen inputs and the cut motor are
    // no longer expected.
    ASSERT_GE(car.speed, car.maxSpeed) << "still over the cap, rolling downhill";
    EXPECT_EQ(car.verticalInput, 1) << "inputs keep their last values at the cap";
    EXPECT_EQ(car.horizontalInput, 0);
    EXPECT_EQ(car.rearLW->motorTorque, 0);
    EXPECT_EQ(car.rearRW->motorTorque, 0);
  }
}

TEST(CarController, TiltSteeringIsNotClamped) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  rig.world.store().SetInt("controlType", 2);
  // A tilt beyond 1 separates the cases: clamped steering would give 1 x the maximum angle, and
  // the on-screen axis would give -1 x it.
  rig.world.input().SetAccelerometer({1.7f, 0, 0});
  rig.Axes(0, -1);  // the on-screen control is ignored under tilt
  rig.world.RunFrame();
  rig.Steps(1);
  EXPECT_FLOAT_EQ(car.steeringAngle, 1.7f * car.maxSteeringAngle);
  EXPECT_FLOAT_EQ(car.frontRW->steerAngle, 1.7f * car.maxSteeringAngle);
  EXPECT_EQ(car.rearLW->steerAngle, 0);
}

TEST(CarController, GearTwiceBeepsAndLightsThenStops) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  SimpleCarController::ToggleGear.Raise();
  EXPECT_FALSE(car.IsForwardGear());
  EXPECT_TRUE(car.reverseBeepAS->isPlaying());
  EXPECT_EQ(Brightness(car.backLightLeft), car.breakLightIntensity);
  // Pressing and releasing the brake in reverse checks that the release does not put out lights
  // the gear still needs.
  SimpleCarController::OnApplyBreak.Raise();
  SimpleCarController::OnStopBreak.Raise();
  EXPECT_EQ(Brightness(car.backLightRight), car.breakLightIntensity) << "reversing lights stay on";

  SimpleCarController::ToggleGear.Raise();
  EXPECT_TRUE(car.IsForwardGear());
  EXPECT_FALSE(car.reverseBeepAS->isPlaying());
  EXPECT_EQ(Brightness(car.backLightLeft), 0);
  EXPECT_FALSE(car.reversecamera->enabled()) << "the car never switches its rear view itself";
}

/// Drives at a barrier wall 6 m ahead until the car touches it.
void DriveInto(CarTestRig& rig, int maxSteps = 50 * 6) {
  // Saving the count lets the loop end on a new hit even when earlier hits were already counted.
  const int hitsBefore = rig.car->CollisionChance();
  rig.HoldGas(0.6f);
  for (int i = 0; i < maxSteps && rig.car->CollisionChance() == hitsBefore && !rig.car->OnceCollided(); ++i)
    rig.Steps(1);
}

/// Backs off: reverse gear, back for a second, forward gear again, standing.
void BackOff(CarTestRig& rig) {
  // Expects forward gear on entry: the two toggles cancel out, so a car entering in reverse would
  // also leave in reverse.
  SimpleCarController::ToggleGear.Raise();
  rig.HoldGas(-1);
  rig.Steps(60);
  rig.ReleaseGas();
  SimpleCarController::ToggleGear.Raise();
  rig.Steps(60);
}

TEST(CarController, BarrierHitsCountOnceEachThenCloseContacts) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  rig.AddBox("Wall", "Barrier", {0, 1, 8}, {6, 2, 0.5f});

  DriveInto(rig);
  ASSERT_EQ(car.CollisionChance(), 1) << "first hit";
  EXPECT_FALSE(rig.level->hitchances[0]->activeSelf());
  EXPECT_FALSE(rig.level->revivePanel->activeSelf()) << "no revive offer on the first hit";
  rig.Steps(100);  // pushing against the wall with the gas held
  EXPECT_EQ(car.CollisionChance(), 1) << "a lasting touch counts once";

  BackOff(rig);
  SimpleCarController::ToggleGear.Raise();  // reverse beep on, to see the second hit stop it
  SimpleCarController::ToggleGear.Raise();
  DriveInto(rig);
  EXPECT_EQ(car.CollisionChance(), 2);
  EXPECT_TRUE(car.OnceCollided()) << "the second hit closes contacts";
  EXPECT_FALSE(rig.level->hitchances[1]->activeSelf());
  EXPECT_TRUE(rig.level->revivePanel->activeSelf());

  BackOff(rig);
  DriveInto(rig, 200);
  EXPECT_EQ(car.CollisionChance(), 2) << "later contacts are ignored until a revive";
  EXPECT_EQ(rig.level->currentHitIndex, 2);

  SimpleCarController::OnRevive.Raise();
  EXPECT_EQ(car.CollisionChance(), 0);
  EXPECT_FALSE(car.OnceCollided());
}

TEST(CarController, ParkingSpotStartsTheBarOnceAndClosesContacts) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  rig.AddBox("Spot", "Finish_Point", {0, 1, 6}, {3, 2, 1}, /*trigger=*/true);
  rig.AddBox("Wall", "Barrier", {0, 1, 12}, {6, 2, 0.5f});
  rig.HoldGas(0.6f);
  for (int i = 0; i < 50 * 6 && !car.OnceCollided(); ++i) rig.Steps(1);
  ASSERT_TRUE(car.OnceCollided());
  EXPECT_EQ(rig.world.CountLogged("Game Complete"), 1);
  EXPECT_TRUE(rig.level->parkingfillImageCanvas->activeSelf());
  // No brake event is raised in this test, so reaching the spot is what sets the flag.
  EXPECT_TRUE(car.isbreakpressed);
  // These steps also let the car come to rest before its position is saved for the creep check.
  rig.Steps(60);  // the gas pedal is still held while the bar fills
  ASSERT_FALSE(rig.level->IsGameCompleted()) << "the bar is still filling";
  const core::Vector3 parked = rig.Position();
  EXPECT_EQ(StepsNotHeld(rig, 60), 0) << "parked, the car brakes every step";
  EXPECT_LT((rig.Position() - parked).magnitude(), 0.005f) << "no creep while the bar fills";
  // With the two earlier runs this makes 200 steps after reaching the spot, time for a repeated
  // start of the bar to appear in the log count.
  rig.Steps(80);
  EXPECT_EQ(car.CollisionChance(), 0) << "contacts are closed once parked";
  EXPECT_EQ(rig.world.CountLogged("Game Complete"), 1);
}

TEST(CarController, SpotAfterTheSecondHitDoesNothing) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  // The walls mirror each other about x = 0, so a car driving straight touches both in the same
  // step and the count goes from 0 to 2 in one drive.
  rig.AddBox("WallA", "Barrier", {-1.2f, 1, 5}, {1, 2, 0.5f});
  rig.AddBox("WallB", "Barrier", {1.2f, 1, 5}, {1, 2, 0.5f});
  DriveInto(rig);  // both walls at once: two beginnings
  EXPECT_EQ(car.CollisionChance(), 2);
  EXPECT_TRUE(rig.level->revivePanel->activeSelf());
  // Placed over the car where it stands, so the overlap needs no further driving.
  rig.AddBox("Spot", "Finish_Point", rig.Position(), {4, 3, 6}, /*trigger=*/true);
  rig.Steps(20);
  EXPECT_FALSE(rig.world.Logged("Game Complete"));
}

TEST(CarController, HeldBrakeHoldsTheCarOnASlopeForAMinute) {
  CarTestRig rig(0, 5);
  SimpleCarController::OnApplyBreak.Raise();
  // Without this wait, the suspension's own movement would count against the 0.01 limit on creep.
  rig.Steps(100);  // settle on the suspension
  const core::Vector3 start = rig.Position();
  EXPECT_EQ(StepsNotHeld(rig, 50 * 60), 0) << "every step brakes while the pedal is held";
  EXPECT_LT((rig.Position() - start).magnitude(), 0.01f) << "no creep down the slope";
  EXPECT_LT(rig.SpeedKmh(), 0.01f) << "no jitter";
}

core::Vector3 DriveScript(int carNumber) {
  // A fresh rig for each call keeps one run's state out of the next, which the comparison of two
  // runs depends on.
  CarTestRig rig(carNumber);
  rig.HoldGas();
  // Axes takes throttle and steering together, so the throttle is repeated here to keep it while
  // steering is added.
  rig.Axes(1, 0.4f);
  rig.Steps(120);
  SimpleCarController::ToggleGear.Raise();
  rig.HoldGas(-0.7f);
  rig.Axes(-0.7f, -1);
  rig.Steps(80);
  SimpleCarController::OnApplyBreak.Raise();
  rig.Steps(40);
  return rig.Position();
}

TEST(CarController, SameInputsGiveTheSamePoseToTheLastBit) {
  const core::Vector3 first = DriveScript(0);
  const core::Vector3 second = DriveScript(0);
  // Comparing bytes is stricter than a tolerance: a difference in the last bit of one coordinate
  // fails, and so would 0 against -0.
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0)
      << first.x << "," << first.z << " vs " << second.x << "," << second.z;
}

}  // namespace
