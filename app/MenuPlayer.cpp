#include "app/MenuPlayer.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"

bool MenuPlayer::Press(std::string_view name) {
  if (down_) return false;
  platform::GameObject* widget = engine_.Find(name);
  if (!widget) return false;
  const core::Vector2 middle = platform::UiFrameOf(*widget).rect.center();
  if (engine_.ui().PressTargetAt(middle) != widget) return false;
  input_.PointerDown(middle);
  at_ = middle;
  down_ = true;
  return true;
}

void MenuPlayer::AfterFrame() {
  // Lifted once a frame has taken the press in: a click is a down and an up a frame apart.
  if (!down_ || input_.pending() > 0) return;
  input_.PointerUp(at_);
  down_ = false;
}
