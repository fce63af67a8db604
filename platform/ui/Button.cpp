/*
 * Remembers which pointers hold the button and derives the press, release and click events from
 * that list.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace platform {

void Button::OnPointerDown(const PointerEventData& event) {
  if (!interactable) return;
  pressedBy_.push_back(event.pointerId);
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& event) {
  auto found = std::find(pressedBy_.begin(), pressedBy_.end(), event.pointerId);
  if (found == pressedBy_.end()) return;  // pressed while not interactable, or before a hide
  pressedBy_.erase(found);
  // Sent even if interactable was turned off during the press; only the click depends on it.
  onPointerUp.Invoke();
  if (event.releasedOverTarget && interactable) onClick.Invoke();
}

void Button::OnDisable() {
  if (pressedBy_.empty()) return;
  // Emptied before the event, so a later pointer release finds no id and sends no second one.
  // Several holding pointers share this single release.
  pressedBy_.clear();
  onPointerUp.Invoke();
}

}  // namespace platform
