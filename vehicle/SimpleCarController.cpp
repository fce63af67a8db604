#include "vehicle/SimpleCarController.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LensFlare.h"

core::Event<> SimpleCarController::OnApplyAccel;
core::Event<> SimpleCarController::OnStopAccel;
core::Event<> SimpleCarController::OnApplyBreak;
core::Event<> SimpleCarController::OnStopBreak;
core::Event<> SimpleCarController::ToggleGear;
core::Event<> SimpleCarController::OnRevive;
platform::Ref<SimpleCarController> SimpleCarController::instance;

void SimpleCarController::OnEnable() {
  OnApplyAccel.Add({this, &SimpleCarController::ApplyAcceleration});
  OnStopAccel.Add({this, &SimpleCarController::StopAcceleration});
  OnApplyBreak.Add({this, &SimpleCarController::BreakPointerDown});
  OnStopBreak.Add({this, &SimpleCarController::BreakPointerUp});
  ToggleGear.Add({this, &SimpleCarController::ToggelGear});
  OnRevive.Add({this, &SimpleCarController::OnRevived});
}

void SimpleCarController::OnDisable() {
  OnApplyAccel.Remove({this, &SimpleCarController::ApplyAcceleration});
  OnStopAccel.Remove({this, &SimpleCarController::StopAcceleration});
  OnApplyBreak.Remove({this, &SimpleCarController::BreakPointerDown});
  OnStopBreak.Remove({this, &SimpleCarController::BreakPointerUp});
  ToggleGear.Remove({this, &SimpleCarController::ToggelGear});
  OnRevive.Remove({this, &SimpleCarController::OnRevived});
}

void SimpleCarController::Start() { instance = this; }

void SimpleCarController::ApplyAcceleration() {
  gasAccel = true;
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
  if (cargearshitAudioSource) {
    cargearshitAudioSource->SetVolume(0.3f);
    cargearshitAudioSource->PlayOneShot(gearShift);
  }
  if (forwardAcceleration) {
    forwardAcceleration = false;
    if (reverseBeepAS && !reverseBeepAS->isPlaying()) {
      reverseBeepAS->SetClip(reverseBeepAC);
      reverseBeepAS->Play();
    }
    BackLightOn();
  } else {
    forwardAcceleration = true;
    BackLightOff();
    if (reverseBeepAS && reverseBeepAS->isPlaying()) reverseBeepAS->Stop();
  }
}

void SimpleCarController::OnRevived() {
  collisionChance = 0;
  onceCollided = false;
}

void SimpleCarController::BackLightOn() { SetBackLights(breakLightIntensity); }

void SimpleCarController::BackLightOff() {
  // In reverse the back lights stay lit as reversing lights.
  if (forwardAcceleration) SetBackLights(0);
}

void SimpleCarController::SetBackLights(float brightness) {
  for (platform::GameObject* light : {backLightLeft, backLightRight}) {
    if (!light) continue;
    if (auto* flare = light->GetComponent<platform::LensFlare>()) flare->brightness = brightness;
  }
}
