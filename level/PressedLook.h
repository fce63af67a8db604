#pragma once

#include "core/Vector2.h"
#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {
class Image;
}

/// Makes a control look pressed while it is held: its face darker and the whole control
/// a little smaller about its centre, back as it was on release. Held means a pointer on
/// it (a pedal's pointer events, a button's press) or the keyboard holding the key that
/// stands for it. A button held by a pointer is already drawn darker by the renderer, so
/// only the keyboard's hold darkens it here.
class PressedLook : public platform::Component {
 public:
  float pressedScale = 0.93f;  ///< the control's size while held, of its own
  float shade = 0.7f;          ///< the face's colour while held, times this
  /// Set by the keyboard while the key standing for this control is down.
  bool heldByKey = false;

  bool held() const;
  bool lookingPressed() const { return looking_; }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Look(bool pressed, bool darken);

  bool looking_ = false;
  bool darkened_ = false;
  platform::Color face_;       // the face's own colour while darkened
  core::Vector2 shift_{0, 0};  // what was added to the anchored position to keep the centre
};
