/*
 * Makes seeded random changes in the settings panel, spread over frames. Next first continues a
 * running drag, then sits out the wait after a press or drag, and only then opens the panel,
 * changes something or closes it. When changesLeft_ is used up it closes the panel and returns
 * false once it is hidden.
 */
#include "soak/SettingsChanger.h"

#include <array>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"
#include "shell/MainMenuManager.h"

namespace {

constexpr int kFramesAfterAPress = 2;

bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

constexpr std::array<const char*, 5> kPresses = {"ControlOption0", "ControlOption1", "ControlOption2", "SensorsSwitch",
                                                 "GuideLinesSwitch"};

// The runner stamps each step with its frame.
SessionStep EventStep(platform::InputEvent event) { return SessionStep::Event(0, std::move(event)); }

}  // namespace

bool SettingsChanger::Press(platform::Engine& engine, std::string_view widget, std::vector<SessionStep>& out) {
  // The qualifier matters: a plain Press would call this same method without end.
  if (!MenuFinger::Press(engine, widget, out)) return false;
  // A press is down for a frame and up the next; the screen answers after that.
  waitFrames_ = kFramesAfterAPress;
  return true;
}

bool SettingsChanger::Next(platform::Engine& engine, std::vector<SessionStep>& out) {
  if (Drag(out)) return true;
  if (waitFrames_ > 0) {
    --waitFrames_;
    // True with no step appended means idle; false would end the session.
    return true;
  }
  MainMenuManager* menu = MainMenuManager::instance.get();
  if (!Shown(menu->settingsCanvas)) {
    if (changesLeft_ <= 0) return false;
    (void)Press(engine, "SettingsButton", out);
    return true;
  }
  if (changesLeft_ <= 0) {
    (void)Press(engine, "SettingsClose", out);
    return true;
  }
  // Gives 0 to 6: 0 to 4 press a widget, 5 starts a drag, and 6 closes the panel one time in four,
  // otherwise idling this frame.
  const int choice = static_cast<int>(random_() % (kPresses.size() + 2));
  bool changed = false;
  if (choice < static_cast<int>(kPresses.size())) {
    changed = Press(engine, kPresses[static_cast<std::size_t>(choice)], out);
  } else if (choice == static_cast<int>(kPresses.size())) {
    changed = StartDrag(engine, out);
  } else if (random_() % 4 == 0) {
    changed = Press(engine, "SettingsClose", out);
  }
  // A press or drag that could not be made costs nothing; a random close counts as a change.
  if (changed) --changesLeft_;
  return true;
}

bool SettingsChanger::StartDrag(platform::Engine& engine, std::vector<SessionStep>& out) {
  platform::GameObject* slider = engine.Find("MusicSlider");
  if (!slider) return false;
  const platform::Rect rect = platform::UiFrameOf(*slider).rect;
  // Plain arithmetic on the engine's numbers: the standard distributions differ by library.
  const auto along = [](std::mt19937_64& random) { return static_cast<float>(random() % 1025) / 1024.0f; };
  const core::Vector2 at{rect.x + rect.width * along(random_), rect.y + rect.height / 2};
  // The drag starts only if a press at this point would land on the slider itself.
  if (engine.ui().PressTargetAt(at) != slider) return false;
  out.push_back(EventStep(platform::InputEvent::PointerDown(at, 0)));
  dragAt_ = at;
  // At most a sixteenth of the width per frame, either way: 10 on a slider 160 wide.
  dragStep_ = (along(random_) - 0.5f) * rect.width / 8;
  // 2 to 9 frames, the last being the release, so there are one to eight moves.
  dragFramesLeft_ = 2 + static_cast<int>(random_() % 8);
  return true;
}

bool SettingsChanger::Drag(std::vector<SessionStep>& out) {
  if (dragFramesLeft_ <= 0) return false;
  if (--dragFramesLeft_ == 0) {
    out.push_back(EventStep(platform::InputEvent::PointerUp(dragAt_, 0)));
    waitFrames_ = kFramesAfterAPress;
    return true;
  }
  dragAt_.x += dragStep_;
  out.push_back(EventStep(platform::InputEvent::PointerMove(dragAt_)));
  return true;
}
