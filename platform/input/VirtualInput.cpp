/*
 * Stores axes and buttons by name, each created the first time it is set. An axis keeps its value
 * until it is reset or cleared. A button remembers whether it is held and the frames of its last
 * press and release, and the down and up queries compare those with frame_.
 */
#include "platform/input/VirtualInput.h"

namespace platform {

void VirtualInput::SetAxis(std::string_view name, float value) {
  if (auto found = axes_.find(name); found != axes_.end()) {
    found->second = value;
  } else {
    axes_.emplace(std::string(name), value);
  }
}

float VirtualInput::GetAxis(std::string_view name) const {
  auto found = axes_.find(name);
  return found != axes_.end() ? found->second : 0.0f;
}

// Tells an axis set to 0 from a missing one, which GetAxis can't.
bool VirtualInput::HasAxis(std::string_view name) const { return axes_.find(name) != axes_.end(); }

void VirtualInput::ResetAxis(std::string_view name) {
  if (auto found = axes_.find(name); found != axes_.end()) axes_.erase(found);
}

void VirtualInput::SetButton(std::string_view name, bool pressed) {
  auto found = buttons_.find(name);
  if (found == buttons_.end()) found = buttons_.emplace(std::string(name), Button{}).first;
  Button& button = found->second;
  // Setting the state a button already has leaves its frames alone, so holding it doesn't count as
  // a new press.
  if (button.held == pressed) return;
  button.held = pressed;
  (pressed ? button.downFrame : button.upFrame) = frame_;
}

const VirtualInput::Button* VirtualInput::FindButton(std::string_view name) const {
  auto found = buttons_.find(name);
  return found != buttons_.end() ? &found->second : nullptr;
}

bool VirtualInput::GetButton(std::string_view name) const {
  const Button* button = FindButton(name);
  return button && button->held;
}

bool VirtualInput::GetButtonDown(std::string_view name) const {
  const Button* button = FindButton(name);
  return button && button->downFrame == frame_;
}

bool VirtualInput::GetButtonUp(std::string_view name) const {
  const Button* button = FindButton(name);
  return button && button->upFrame == frame_;
}

void VirtualInput::Clear() {
  axes_.clear();
  buttons_.clear();
}

}  // namespace platform
