#pragma once

#include "platform/Component.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

/// Base of the components that answer presses: buttons, sliders, scrollbars, pointer
/// areas, and the game's own controls (a steering wheel).
///
/// The event system hit-tests the topmost raycast-target graphic under a pointer and
/// hands the press to the nearest object, from that graphic's object up its parents, that
/// carries a live receiver; every live receiver on that object gets the press. The same
/// object then gets the drags and the release of that pointer, even when the pointer has
/// left it. A press on an object that stops being live (hidden, disabled, removed) is
/// dropped by the event system; buttons and pointer areas end it themselves with a release
/// when they are disabled.
class PointerReceiver : public Component {
 protected:
  friend class EventSystem;
  /// A pointer went down on this object.
  virtual void OnPointerDown(const PointerEventData& /*event*/) {}
  /// The pointer that went down here moved (once per frame it moves).
  virtual void OnDrag(const PointerEventData& /*event*/) {}
  /// The pointer that went down here came up (anywhere); `event.releasedOverTarget` says
  /// whether that counts as a click.
  virtual void OnPointerUp(const PointerEventData& /*event*/) {}
};

}  // namespace platform
