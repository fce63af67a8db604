#pragma once

#include "core/Vector2.h"
#include "platform/Color.h"
#include "platform/Component.h"

class AxisButton;
namespace platform {
class Button;
class Image;
class PointerEvents;
class UiRect;
}  // namespace platform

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
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Look(bool pressed, bool darken);

  bool looking_ = false;
  bool darkened_ = false;
  // What holds it and what it changes, found once: a control keeps its parts.
  const platform::PointerEvents* events_ = nullptr;
  const AxisButton* axis_ = nullptr;
  const platform::Button* button_ = nullptr;
  platform::Image* face_ = nullptr;
  platform::UiRect* rect_ = nullptr;
  platform::Color faceColor_;  // the face's own colour while darkened
  core::Vector2 shift_{0, 0};  // what was added to the anchored position to keep the centre
};
