#include "soak/SettingsChanger.h"

#include <array>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"
#include "shell/MainMenuManager.h"

namespace {

bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

constexpr std::array<const char*, 5> kPresses = {"ControlOption0", "ControlOption1", "ControlOption2", "SensorsSwitch",
                                                 "GuideLinesSwitch"};

}  // namespace

bool SettingsChanger::AfterFrame(platform::Engine& engine, MenuPlayer& finger, platform::ScriptedInputSource& input) {
  if (Drag(input)) return true;
  if (input.pending() > 0) return true;
  MainMenuManager* menu = MainMenuManager::instance.get();
  if (!Shown(menu->settingsCanvas)) {
    if (changesLeft_ <= 0) return false;
    (void)finger.Press("SettingsButton");
    return true;
  }
  if (changesLeft_ <= 0) {
    (void)finger.Press("SettingsClose");
    return true;
  }
  const int choice = static_cast<int>(random_() % (kPresses.size() + 2));
  bool changed = false;
  if (choice < static_cast<int>(kPresses.size())) {
    changed = finger.Press(kPresses[static_cast<std::size_t>(choice)]);
  } else if (choice == static_cast<int>(kPresses.size())) {
    changed = StartDrag(engine, input);
  } else if (random_() % 4 == 0) {
    changed = finger.Press("SettingsClose");
  }
  if (changed) --changesLeft_;
  return true;
}

bool SettingsChanger::StartDrag(platform::Engine& engine, platform::ScriptedInputSource& input) {
  platform::GameObject* slider = engine.Find("MusicSlider");
  if (!slider) return false;
  const platform::Rect rect = platform::UiFrameOf(*slider).rect;
  std::uniform_real_distribution<float> along(0.0f, 1.0f);
  const core::Vector2 at{rect.x + rect.width * along(random_), rect.y + rect.height / 2};
  if (engine.ui().PressTargetAt(at) != slider) return false;
  input.PointerDown(at);
  dragAt_ = at;
  dragStep_ = (along(random_) - 0.5f) * rect.width / 8;
  dragFramesLeft_ = 2 + static_cast<int>(random_() % 8);
  return true;
}

bool SettingsChanger::Drag(platform::ScriptedInputSource& input) {
  if (dragFramesLeft_ <= 0) return false;
  if (--dragFramesLeft_ == 0) {
    input.PointerUp(dragAt_);
    return true;
  }
  dragAt_.x += dragStep_;
  input.PointerMove(dragAt_);
  return true;
}
