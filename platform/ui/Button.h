#pragma once

#include <vector>

#include "platform/ui/PointerReceiver.h"
#include "platform/ui/UiEvent.h"

namespace platform {

/// A push button. A click is a press and a release of the same pointer over the button
/// while it is interactable; the press and release events fire for pedal-like buttons.
/// A button that is not interactable ignores presses entirely but still blocks them from
/// reaching what lies under it.
class Button : public PointerReceiver {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  /// The clickable flag.
  bool interactable = true;

  /// Held down by a pointer right now (for the pressed look).
  bool pressed() const { return interactable && !pressedBy_.empty(); }

 protected:
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  /// Hidden or disabled while held: the press ends with a release (never a click), so a
  /// pedal swapped away under a finger does not stay pressed.
  void OnDisable() override;

 private:
  std::vector<int> pressedBy_;  // pointer ids
};

}  // namespace platform
