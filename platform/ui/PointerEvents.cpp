/*
 * Turns pointer callbacks into listener events, storing the event before invoking so that
 * currentEvent() is already right inside a listener.
 */
#include "platform/ui/PointerEvents.h"

#include <algorithm>

namespace platform {

void PointerEvents::OnPointerDown(const PointerEventData& event) {
  pressedBy_.push_back(event.pointerId);
  current_ = event;
  onPointerDown.Invoke();
}

void PointerEvents::OnDrag(const PointerEventData& event) {
  current_ = event;
  onDrag.Invoke();
}

void PointerEvents::OnPointerUp(const PointerEventData& event) {
  auto found = std::find(pressedBy_.begin(), pressedBy_.end(), event.pointerId);
  // Once OnDisable has emptied the list, a late release stops here, so listeners hear no second
  // up.
  if (found == pressedBy_.end()) return;
  pressedBy_.erase(found);
  current_ = event;
  onPointerUp.Invoke();
}

void PointerEvents::OnDisable() {
  if (pressedBy_.empty()) return;
  pressedBy_.clear();
  onPointerUp.Invoke();
}

}  // namespace platform
