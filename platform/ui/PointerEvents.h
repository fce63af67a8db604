#pragma once

#include <vector>

#include "platform/ui/PointerReceiver.h"
#include "platform/ui/UiEvent.h"

namespace platform {

/// Pointer-down, pointer-up and drag events for any widget or screen area that is not a
/// button: the gas and brake pedals, the area that turns the camera. Each finger counts on
/// its own: two fingers on the area give two downs and two ups. `currentEvent()` tells a
/// listener which pointer it was and where.
class PointerEvents : public PointerReceiver {
 public:
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  UiEvent<> onDrag;

  /// Held by at least one pointer right now.
  bool pressed() const { return !pressedBy_.empty(); }
  /// The event being delivered (or the last one delivered).
  const PointerEventData& currentEvent() const { return current_; }

 protected:
  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  /// Hidden or disabled while held: the press ends with a release (never a click), so a
  /// pedal swapped away under a finger does not stay pressed.
  void OnDisable() override;

 private:
  std::vector<int> pressedBy_;
  PointerEventData current_;
};

}  // namespace platform
