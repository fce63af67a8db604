/*
 * Each frame, turns the virtual axes into rear motor torque and front steering, and the keyboard
 * into brake torque, written straight to the four wheel colliders.
 */
#include "vehicle/CarController.h"

#include "core/Assert.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/WheelCollider.h"

platform::Ref<CarController> CarController::instance;

void CarController::Start() {
  // Update uses the four pointers without testing them, so they have to be set before the
  // component starts.
  PARKING_ASSERT(FL_wheel && FR_wheel && RL_wheel && RR_wheel,
                 "CarController started without all four wheels set (FL_wheel, FR_wheel, RL_wheel, RR_wheel)");
  instance = this;
}

void CarController::Update() {
  const platform::VirtualInput& axes = engine().virtualInput();
  // Both rear wheels get the full product rather than half each: an axis value of 0.5 with a
  // motarForce of 1000 puts 500 on each.
  const float motor = axes.GetAxis("Vertical") * motarForce;
  RL_wheel->motorTorque = motor;
  RR_wheel->motorTorque = motor;
  const float steer = axes.GetAxis("Horizontal") * steerForce;
  FL_wheel->steerAngle = steer;
  FR_wheel->steerAngle = steer;

  const platform::Input& keys = engine().input();
  if (keys.GetKeyDown(platform::Key::Space)) {
    for (platform::WheelCollider* wheel : {FL_wheel, FR_wheel, RL_wheel, RR_wheel}) wheel->brakeTorque = brakeForce;
  }
  if (keys.GetKeyUp(platform::Key::Space)) {
    RL_wheel->brakeTorque = 0;
    RR_wheel->brakeTorque = 0;
  }
  const float rearBrake = keys.GetAxis("Vertical") == 0 ? brakeForce : 0;
  RL_wheel->brakeTorque = rearBrake;
  RR_wheel->brakeTorque = rearBrake;
}
