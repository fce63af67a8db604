#include "level/KeyboardDriving.h"

#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "vehicle/SimpleCarController.h"

using platform::Key;

void KeyboardDriving::OnEnable() { engine().onInputHandled.Add({this, &KeyboardDriving::Frame}); }

void KeyboardDriving::OnDisable() {
  engine().onInputHandled.Remove({this, &KeyboardDriving::Frame});
  LetGo();
}

float KeyboardDriving::GearSign() const {
  const SimpleCarController* car = SimpleCarController::instance.get();
  return !car || car->IsForwardGear() ? 1.0f : -1.0f;
}

void KeyboardDriving::Frame() {
  GameManager* level = GameManager::instance.get();
  if (!level) return;
  const platform::Input& input = engine().input();
  platform::VirtualInput& axes = engine().virtualInput();

  if (input.GetKeyDown(Key::R)) {
    level->ToggleGear();
    // A held gas pedal now pushes the other way, as the swapped pedal would.
    if (gas_) axes.SetAxis("Vertical", GearSign());
  }
  if (input.GetKeyDown(Key::C)) level->SwitchCamera();
  if (input.GetKeyDown(Key::Escape)) level->OnPause();

  const bool gas = input.GetKey(Key::UpArrow) || input.GetKey(Key::W);
  if (gas != gas_) {
    gas_ = gas;
    if (gas) {
      level->OnPointerDown();
      axes.SetAxis("Vertical", GearSign());
    } else {
      level->OnPointerUp();
      axes.SetAxis("Vertical", 0);
    }
  }
  const bool brake = input.GetKey(Key::DownArrow) || input.GetKey(Key::S);
  if (brake != brake_) {
    brake_ = brake;
    if (brake) {
      level->OnBreakPointerDown();
    } else {
      level->OnBreakPointerUp();
    }
  }

  const float right = input.GetKey(Key::RightArrow) || input.GetKey(Key::D) ? 1.0f : 0.0f;
  const float left = input.GetKey(Key::LeftArrow) || input.GetKey(Key::A) ? 1.0f : 0.0f;
  const float steering = right - left;
  if (steering != steering_) {
    steering_ = steering;
    axes.SetAxis("Horizontal", steering);
  }
}

void KeyboardDriving::LetGo() {
  GameManager* level = GameManager::instance.get();
  platform::VirtualInput& axes = engine().virtualInput();
  if (gas_) {
    gas_ = false;
    if (level) level->OnPointerUp();
    axes.SetAxis("Vertical", 0);
  }
  if (brake_) {
    brake_ = false;
    if (level) level->OnBreakPointerUp();
  }
  if (steering_ != 0) {
    steering_ = 0;
    axes.SetAxis("Horizontal", 0);
  }
}
