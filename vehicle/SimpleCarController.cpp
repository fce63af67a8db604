/*
 * Turns pedal and gear events plus axis or tilt input into wheel torques, sounds and lights. The
 * pedal handlers set flags rather than touch the wheels; Update samples the input, and FixedUpdate
 * applies flags and input to the wheels and body. breakF is the working brake state that several
 * methods set and clear, while isbreakpressed is the lasting hold that sets it again. Barrier and
 * finish contacts report to GameManager, and onceCollided shuts both out until OnRevived.
 */
#include "vehicle/SimpleCarController.h"

#include "core/Mathf.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/LensFlare.h"
#include "progression/ProgressKeys.h"

core::Event<> SimpleCarController::OnApplyAccel;
core::Event<> SimpleCarController::OnStopAccel;
core::Event<> SimpleCarController::OnApplyBreak;
core::Event<> SimpleCarController::OnStopBreak;
core::Event<> SimpleCarController::ToggleGear;
core::Event<> SimpleCarController::OnRevive;
platform::Ref<SimpleCarController> SimpleCarController::instance;

namespace {
constexpr float kMetresPerSecondToKmh = 3.6f;
// Both factors are the share of the remaining gap closed per physics step, not per second, so a
// different step length changes the engine's response. Rising from 0 towards 700 gives 140, then
// 252.
constexpr float kEngineRiseFactor = 0.2f;
constexpr float kEngineDecayFactor = 0.05f;
constexpr float kEngineIdleTerm = 0.2f;
constexpr float kStandingSpeedKmh = 1;
}  // namespace

void SimpleCarController::OnEnable() {
  OnApplyAccel.Add({this, &SimpleCarController::ApplyAcceleration});
  OnStopAccel.Add({this, &SimpleCarController::StopAcceleration});
  OnApplyBreak.Add({this, &SimpleCarController::BreakPointerDown});
  OnStopBreak.Add({this, &SimpleCarController::BreakPointerUp});
  ToggleGear.Add({this, &SimpleCarController::ToggelGear});
  OnRevive.Add({this, &SimpleCarController::OnRevived});
}

void SimpleCarController::OnDisable() {
  // The events are static and outlive a car, so every handler added in OnEnable is taken out here
  // with the same object and method pair; one left behind would still be bound to this car.
  OnApplyAccel.Remove({this, &SimpleCarController::ApplyAcceleration});
  OnStopAccel.Remove({this, &SimpleCarController::StopAcceleration});
  OnApplyBreak.Remove({this, &SimpleCarController::BreakPointerDown});
  OnStopBreak.Remove({this, &SimpleCarController::BreakPointerUp});
  ToggleGear.Remove({this, &SimpleCarController::ToggelGear});
  OnRevive.Remove({this, &SimpleCarController::OnRevived});
}

void SimpleCarController::Start() {
  audiosourceengineStart->SetClip(engineStartSound);
  cargearshitAudioSource->SetClip(gearShift);
  instance = this;
  if (reverseBeepAS) reverseBeepAS->SetVolume(0.1f);
  carhiteffectAS->SetVolume(0.2f);
  Invoke(&SimpleCarController::PlayDelayedEngineStart, "PlayDelayedEngineStart", 0.3);
}

void SimpleCarController::PlayDelayedEngineStart() {
  audiosourceengineStart->SetLoop(false);
  audiosourceengineStart->Play();
}

void SimpleCarController::Update() {
  GetInput();
  if (isbreakpressed) breakF = true;
  if (engine().input().GetKeyDown(platform::Key::I)) carhiteffectAS->PlayOneShot(carhit);
}

void SimpleCarController::GetInput() {
  // At the cap both inputs keep their last values until the car slows down.
  if (speed >= maxSpeed) return;
  platform::Engine& host = engine();
  verticalInput = host.virtualInput().GetAxis("Vertical");
  const auto& controlType = ProgressKeys::ControlTypeInCar;
  // The stored choice is read on each call, so switching between tilt and axis steering takes
  // effect without restarting the level.
  if (host.store().GetInt(controlType.name, controlType.defaultValue) == ProgressKeys::kTiltControlType) {
    horizontalInput = host.input().acceleration().x;  // in g, unscaled and unclamped
  } else {
    horizontalInput = host.virtualInput().GetAxis("Horizontal");
  }
}

void SimpleCarController::FixedUpdate() {
  // The hold is applied here as well as in Update: the frame's delayed calls run after
  // Update, so a NeutralCar due this frame would otherwise let go of a held brake before
  // the step that should use it.
  if (isbreakpressed) breakF = true;
  // The order matters. Accelerate measures the speed that the down force below uses, and
  // ApplyBreak drops gasAccel while braking, so the gas branch further down cannot clear breakF in
  // the same step.
  Steer();
  Accelerate();
  UpdateWheelPose();
  ApplyBreak();
  // The marker is given in world space, but the body wants its centre of mass in its own space.
  // Repeating this each step lets a moved marker take effect.
  carRigidbody->SetCenterOfMass(carRigidbody->transform().InverseTransformPoint(com->position()));
  // Pushes along the car's own down axis, not the world's: at 30 km/h with the default 25 this is
  // 750 N.
  carRigidbody->AddForce(-carRigidbody->transform().up() * (speed * downForce), platform::ForceMode::Force);

  if (gasAccel) {
    breakF = false;
    engineRPM = core::Mathf::Lerp(engineRPM, maxEngineRPM, kEngineRiseFactor);
  } else {
    engineRPM = core::Mathf::Lerp(engineRPM, 0, kEngineDecayFactor);
    // Without gas the engine term loses 5% per step, so from 700 it needs about 160 steps to reach
    // 0.2; a speed of 1 km/h or less brakes sooner. Once braking has zeroed the term, the first
    // test stays true until gas is applied.
    if (engineRPM <= kEngineIdleTerm || speed <= kStandingSpeedKmh) {
      // Standing or coasting out: hold the car, and let go a second after the last step
      // in which this still held. Each step's call replaces the one before it, so an older
      // call cannot let go of the car while it still stands without gas.
      breakF = true;
      CancelInvoke("NeutralCar");
      Invoke(&SimpleCarController::NeutralCar, "NeutralCar", 1.0);
    }
  }
}

void SimpleCarController::NeutralCar() { breakF = false; }

void SimpleCarController::Steer() {
  steeringAngle = maxSteeringAngle * horizontalInput;
  frontLW->steerAngle = steeringAngle;
  frontRW->steerAngle = steeringAngle;
}

void SimpleCarController::Accelerate() {
  if (breakF) {
    // Braking wins over the gas: the driven wheels get no torque against the brake.
    engineRPM = 0;
    rearRW->motorTorque = 0;
    rearLW->motorTorque = 0;
  } else if (speed >= maxSpeed) {
    // At the cap the drive is cut but no brake is applied, so the car slows by itself until torque
    // is allowed again.
    rearRW->motorTorque = 0;
    rearLW->motorTorque = 0;
  } else {
    // With motarForce 400 and engineRPM 252, half throttle gives 326 N m on each rear wheel. The
    // direction comes from the sign of verticalInput alone; the gear flag is not consulted here.
    const float torque = verticalInput * (engineRPM + motarForce);
    rearRW->motorTorque = torque;
    rearLW->motorTorque = torque;
  }
  Engine();
}

// A magnitude has no sign, so the speed cap holds in reverse as well, and sideways or falling
// motion counts towards it.
void SimpleCarController::Engine() { speed = carRigidbody->velocity().magnitude() * kMetresPerSecondToKmh; }

void SimpleCarController::UpdateWheelPose() {
  UpdateWheelPose(*frontLW, *transformfrontLW);
  UpdateWheelPose(*frontRW, *transformfrontRW);
  UpdateWheelPose(*rearLW, *transformRearLW);
  UpdateWheelPose(*rearRW, *transformRearRW);
}

void SimpleCarController::UpdateWheelPose(platform::WheelCollider& wheel, platform::Transform& visual) {
  core::Vector3 position;
  core::Quaternion rotation;
  wheel.GetWorldPose(position, rotation);
  visual.SetPosition(position);
  visual.SetRotation(rotation);
}

void SimpleCarController::ApplyBreak() {
  const float torque = breakF ? breakForce : 0;
  // Braking forgets the gas pedal, so after the brake is released the car needs a new
  // ApplyAcceleration before the engine term rises again.
  if (breakF) gasAccel = false;
  frontLW->brakeTorque = torque;
  frontRW->brakeTorque = torque;
  rearRW->brakeTorque = torque;
  rearLW->brakeTorque = torque;
}

void SimpleCarController::ApplyAcceleration() {
  gasAccel = true;
  // Lets go of the standing hold at once. If the brake is still held, the next Update or
  // FixedUpdate sets breakF again and ApplyBreak then drops the gas.
  breakF = false;
}

void SimpleCarController::StopAcceleration() { gasAccel = false; }

void SimpleCarController::BreakPointerDown() {
  platform::Log::Info("break forece should true");
  breakF = true;
  gasAccel = false;
  isbreakpressed = true;
  BackLightOn();
}

void SimpleCarController::BreakPointerUp() {
  platform::Log::Info("break point should invoked");
  breakF = false;
  isbreakpressed = false;
  gasAccel = false;
  BackLightOff();
}

void SimpleCarController::ToggelGear() {
  cargearshitAudioSource->SetVolume(0.3f);
  cargearshitAudioSource->PlayOneShot(gearShift);
  if (forwardAcceleration) {
    forwardAcceleration = false;
    if (reverseBeepAS && !reverseBeepAS->isPlaying()) {
      reverseBeepAS->SetClip(reverseBeepAC);
      reverseBeepAS->Play();
    }
    BackLightOn();
  } else {
    // The flag has to change before the call below, because BackLightOff leaves the lights lit
    // while the car is in reverse.
    forwardAcceleration = true;
    BackLightOff();
    if (reverseBeepAS && reverseBeepAS->isPlaying()) reverseBeepAS->Stop();
  }
}

void SimpleCarController::OnRevived() {
  // With the count back at zero, the next barrier hit is again a first one that does not open the
  // revive panel.
  collisionChance = 0;
  onceCollided = false;
}

void SimpleCarController::OnCollisionEnter(const platform::Collision& collision) {
  if (onceCollided || !collision.collider || !collision.collider->gameObject().CompareTag("Barrier")) return;
  GameManager* level = GameManager::instance.get();
  // The first hit finds the count at 0, skips this block and raises it to 1. The second finds 1,
  // closes further contacts and offers the revive, then runs on through the lines below, so it is
  // counted and reported too.
  if (collisionChance > 0) {
    onceCollided = true;
    carhiteffectAS->SetClip(carhit);
    carhiteffectAS->Play();
    if (level) level->ShowRevivePanel();
    if (reverseBeepAS && reverseBeepAS->isPlaying()) reverseBeepAS->Stop();
  }
  carhiteffectAS->SetClip(carhit);
  carhiteffectAS->Play();
  collisionChance += 1;
  if (level) level->DecreaseHitChances();
}

void SimpleCarController::OnTriggerEnter(platform::Collider& other) {
  if (onceCollided || !other.gameObject().CompareTag("Finish_Point")) return;
  platform::Log::Info("Game Complete");
  onceCollided = true;
  if (GameManager* level = GameManager::instance.get()) level->StartFillingParkingBar();
  // Latches the brake without a pedal: Update and FixedUpdate keep setting breakF from this flag
  // until BreakPointerUp clears it.
  isbreakpressed = true;
  ApplyBreak();
}

void SimpleCarController::BackLightOn() { SetBackLights(breakLightIntensity); }

void SimpleCarController::BackLightOff() {
  // In reverse the back lights stay lit as reversing lights.
  if (forwardAcceleration) SetBackLights(0);
}

void SimpleCarController::SetBackLights(float brightness) {
  for (platform::GameObject* light : {backLightLeft, backLightRight}) {
    // A missing light, or one without a flare, is skipped, so a car may have one back light or
    // none.
    if (!light) continue;
    if (auto* flare = light->GetComponent<platform::LensFlare>()) flare->brightness = brightness;
  }
}
