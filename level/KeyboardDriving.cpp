/*
 * Turns held keys into the calls and axis values that the on-screen controls would produce. Once a
 * frame, after input is handled, `Frame` works out what each key wants, drops it if the matching
 * control is out of reach, and compares the result with what it last applied. Pedals, steering and
 * look-back act only when that state changes, so a hold sends one press and one release. The
 * pressed looks come last because they show the state just stored. `LetGo` undoes the same state
 * when the component is disabled.
 */
#include "level/KeyboardDriving.h"

#include "level/AxisButton.h"
#include "level/GameManager.h"
#include "level/PressedLook.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiLayout.h"
#include "vehicle/SimpleCarController.h"

using platform::Key;

void KeyboardDriving::OnEnable() { engine().onInputHandled.Add({this, &KeyboardDriving::Frame}); }

// Unhooks first, then releases, so a key still held can't leave the car accelerating or turning
// with nobody to let go.
void KeyboardDriving::OnDisable() {
  engine().onInputHandled.Remove({this, &KeyboardDriving::Frame});
  LetGo();
}

// With no car in the scene this answers +1, as for the forward gear.
float KeyboardDriving::GearSign() const {
  const SimpleCarController* car = SimpleCarController::instance.get();
  return !car || car->IsForwardGear() ? 1.0f : -1.0f;
}

bool KeyboardDriving::InReach(const platform::GameObject* control) const {
  if (!control || control->IsDestroying() || !control->activeInHierarchy()) return false;
  // The hit test returns what a press at the centre would land on; anything other than this very
  // object means the control is covered.
  return engine().ui().PressTargetAt(platform::UiFrameOf(*control).rect.center()) == control;
}

bool KeyboardDriving::SteeringInReach() const {
  for (const platform::GameObject* control : steeringControls) {
    if (InReach(control)) return true;
  }
  return false;
}

void KeyboardDriving::Frame() {
  GameManager* level = GameManager::instance.get();
  if (!level) return;
  const platform::Input& input = engine().input();
  platform::VirtualInput& axes = engine().virtualInput();

  if (input.GetKeyDown(Key::R) && InReach(gearButton)) {
    // The toggle comes before `GearSign` so the sign is that of the new gear. The gas branch below
    // writes only when `gas_` changes, so a pedal held across the swap gets its new direction
    // here.
    level->ToggleGear();
    // A held gas pedal now pushes the other way, as the swapped pedal would.
    if (gas_) axes.SetAxis("Vertical", GearSign());
  }
  if (input.GetKeyDown(Key::C) && InReach(cameraButton)) level->SwitchCamera();
  if (input.GetKeyDown(Key::V) && InReach(viewButton)) {
    if (auto* button = viewButton->GetComponent<platform::Button>()) button->onClick.Invoke();
  }
  const bool lookBack = input.GetKey(Key::B) && InReach(lookBackButton);
  // `lookBack_` remembers the last state sent, so the held area gets one down and one up per hold,
  // including when it gets covered while B is down.
  if (lookBack != lookBack_) {
    lookBack_ = lookBack;
    if (auto* area = lookBackButton ? lookBackButton->GetComponent<platform::PointerEvents>() : nullptr) {
      if (lookBack) {
        area->onPointerDown.Invoke();
      } else {
        area->onPointerUp.Invoke();
      }
    }
  }
  if (input.GetKeyDown(Key::Escape)) {
    if (InReach(pauseButton)) {
      // The `else` matters: pausing may bring up the resume button at once, and a second separate
      // test could then resume on the same key press.
      level->OnPause();
    } else if (InReach(resumeButton)) {
      level->Resume();
    }
  }

  // Reach is asked only of held keys: most frames no key is down.
  const bool gasKey = input.GetKey(Key::UpArrow) || input.GetKey(Key::W);
  // Chosen after the gear key is handled, so reach is tested on the pedal now shown. A null pedal
  // is simply out of reach.
  const platform::GameObject* gasPedal =
      level->forwardAccelObj && level->forwardAccelObj->activeSelf() ? level->forwardAccelObj : level->reverseAccelObj;
  const bool gas = gasKey && InReach(gasPedal);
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
  const bool brake = (input.GetKey(Key::DownArrow) || input.GetKey(Key::S)) && InReach(brakePedal);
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
  // Right alone gives 1 - 0 = 1, left alone 0 - 1 = -1, and both together cancel to 0 without
  // asking for reach.
  const float steering = right != left && SteeringInReach() ? right - left : 0.0f;
  if (steering != steering_) {
    steering_ = steering;
    axes.SetAxis("Horizontal", steering);
  }

  // The one-press keys look pressed for as long as they are held; reach is asked only then.
  ShowKeysHeld(input.GetKey(Key::R) && InReach(gearButton), input.GetKey(Key::C) && InReach(cameraButton),
               input.GetKey(Key::Escape) && InReach(pauseButton), input.GetKey(Key::V) && InReach(viewButton));
}

void KeyboardDriving::ShowKeysHeld(bool gear, bool camera, bool pause, bool view) {
  auto show = [](platform::GameObject* control, bool held) {
    if (!control) return;
    if (auto* look = control->GetComponent<PressedLook>()) look->heldByKey = held;
  };
  GameManager* level = GameManager::instance.get();
  if (level) {
    // Only the active gas pedal is shown as held; the other is set to false, so a gear swap leaves
    // no stale look on the hidden one.
    show(level->forwardAccelObj, gas_ && level->forwardAccelObj && level->forwardAccelObj->activeSelf());
    show(level->reverseAccelObj, gas_ && level->reverseAccelObj && level->reverseAccelObj->activeSelf());
  }
  show(brakePedal, brake_);
  show(gearButton, gear);
  show(cameraButton, camera);
  show(pauseButton, pause);
  show(viewButton, view);
  show(lookBackButton, lookBack_);
  for (platform::GameObject* control : steeringControls) {
    const auto* axis = control ? control->GetComponent<AxisButton>() : nullptr;
    // Exact comparison works because `steering_` is only ever -1, 0 or +1. A steering control
    // without an `AxisButton`, or one for the other direction, is shown as released.
    show(control, axis && steering_ != 0 && axis->value == steering_);
  }
}

// Releases only what the keys hold, so a pedal under a finger is left alone. The axes are reset
// even when the level controller is already gone.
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
  if (lookBack_) {
    lookBack_ = false;
    if (auto* area = lookBackButton ? lookBackButton->GetComponent<platform::PointerEvents>() : nullptr) {
      area->onPointerUp.Invoke();
    }
  }
  ShowKeysHeld(false, false, false, false);
}
