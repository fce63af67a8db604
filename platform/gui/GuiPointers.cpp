#include "platform/gui/GuiPointers.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace platform {

void GuiPointers::Update(const Input& input, float screenHeight, const std::vector<Target>& targets,
                         const std::function<bool(core::Vector2)>& covered) {
  std::erase_if(holds_, [](const Hold& hold) { return hold.state != State::Held; });
  auto toGui = [screenHeight](core::Vector2 screen) { return core::Vector2{screen.x, screenHeight - screen.y}; };
  auto isCovered = [&covered](core::Vector2 screen) { return covered && covered(screen); };

  const int touches = input.touchCount();
  for (Hold& hold : holds_) {
    // A finger missing from this frame's touches went away without lifting; a finger
    // takes the pointer over from the mouse.
    bool present = false;
    if (hold.pointer == kMouse) {
      present = touches == 0 && (input.GetMouseButton(0) || input.GetMouseButtonUp(0));
    } else {
      for (int t = 0; t < touches && !present; ++t) present = input.GetTouch(t).fingerId == hold.pointer;
    }
    if (!present) hold.state = State::Cancelled;
  }

  for (int t = 0; t < touches; ++t) {
    const Touch& touch = input.GetTouch(t);
    const core::Vector2 at = toGui(touch.position);
    if (touch.phase == TouchPhase::Began) {
      Press(touch.fingerId, at, targets, isCovered(touch.position));
      continue;
    }
    Hold* hold = Find(touch.fingerId);
    if (!hold || hold->state != State::Held) continue;
    switch (touch.phase) {
      case TouchPhase::Ended:
        hold->position = at;
        hold->state = State::Released;
        break;
      case TouchPhase::Canceled:
        hold->state = State::Cancelled;
        break;
      default:
        hold->position = at;
        break;
    }
  }

  const core::Vector2 mouse = toGui(input.mousePosition());
  if (touches == 0) {
    if (input.GetMouseButtonDown(0)) {
      Press(kMouse, mouse, targets, isCovered(input.mousePosition()));
    } else if (Hold* hold = Find(kMouse); hold && hold->state == State::Held) {
      hold->position = mouse;
      if (input.GetMouseButtonUp(0)) hold->state = State::Released;
    }
  }

  // Something drawn over the GUI since (an ad) takes over what the pointer is on.
  for (Hold& hold : holds_) {
    if (hold.state == State::Held && hold.id.valid() && isCovered({hold.position.x, screenHeight - hold.position.y})) {
      hold.state = State::Cancelled;
    }
  }

  for (Hold& hold : holds_) {
    hold.over = false;
    if (!hold.id.valid()) continue;
    const auto shown = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.id == hold.id; });
    if (shown == targets.end()) {
      // A control that was not drawn (hidden, or its component gone) forgets its press;
      // drawing it again does not revive it.
      hold.state = State::Cancelled;
      continue;
    }
    hold.over = shown->rect.Contains(hold.position);
  }
  mouse_ = mouse;
  // A phone has no hover: the pointer stays where the last finger lifted.
  mouseFree_ = input.mousePresent() && touches == 0 && !input.GetMouseButton(0) && !isCovered(input.mousePosition());
}

bool GuiPointers::Held(GuiControlId id) const {
  return id.valid() && std::any_of(holds_.begin(), holds_.end(), [&](const Hold& hold) {
           return hold.state == State::Held && hold.over && hold.id == id;
         });
}

bool GuiPointers::Released(GuiControlId id) const {
  return id.valid() && std::any_of(holds_.begin(), holds_.end(), [&](const Hold& hold) {
           return hold.state == State::Released && hold.over && hold.id == id;
         });
}

void GuiPointers::Forget(const void* owner) {
  std::erase_if(holds_, [owner](const Hold& hold) { return hold.id.owner == owner; });
}

bool GuiPointers::Hovers(const Rect& rect) const { return mouseFree_ && rect.Contains(mouse_); }

GuiPointers::Hold* GuiPointers::Find(int pointer) {
  for (Hold& hold : holds_) {
    if (hold.pointer == pointer) return &hold;
  }
  return nullptr;
}

void GuiPointers::Press(int pointer, core::Vector2 position, const std::vector<Target>& targets, bool covered) {
  // A device that lost a release: the old press ends without a click.
  std::erase_if(holds_, [pointer](const Hold& hold) { return hold.pointer == pointer; });
  holds_.push_back({pointer, covered ? GuiControlId{} : TargetAt(position, targets), position, State::Held});
}

GuiControlId GuiPointers::TargetAt(core::Vector2 position, const std::vector<Target>& targets) {
  // Topmost first: the targets come in draw order.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (it->rect.Contains(position)) return it->id;
  }
  return {};
}

}  // namespace platform
