/*
 * Polls the hold sources after each frame's updates and hands the result to `Look`, which touches
 * the control only when a state flips. Disabling takes the same path, so a control hidden mid-hold
 * returns at rest.
 */
#include "level/PressedLook.h"

#include "level/AxisButton.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiRect.h"

void PressedLook::Awake() {
  events_ = gameObject().GetComponent<platform::PointerEvents>();
  axis_ = gameObject().GetComponent<AxisButton>();
  button_ = gameObject().GetComponent<platform::Button>();
  face_ = gameObject().GetComponent<platform::Image>();
  rect_ = gameObject().GetComponent<platform::UiRect>();
}

bool PressedLook::held() const {
  return heldByKey || (events_ && events_->pressed()) || (axis_ && axis_->held()) || (button_ && button_->pressed());
}

void PressedLook::LateUpdate() {
  const bool pressed = held();
  Look(pressed, pressed && !(button_ && button_->pressed()));
}

void PressedLook::OnDisable() {
  heldByKey = false;
  Look(false, false);
}

void PressedLook::Look(bool pressed, bool darken) {
  // Handled before the early return below, since a pointer joining a key's hold on a button ends
  // the darkening while `pressed` stays true.
  if (face_ && darken != darkened_) {
    if (darken) {
      faceColor_ = face_->color;
      face_->color = {faceColor_.r * shade, faceColor_.g * shade, faceColor_.b * shade, faceColor_.a};
    } else {
      face_->color = faceColor_;
    }
    darkened_ = darken;
  }
  if (pressed == looking_) return;
  looking_ = pressed;
  const float scale = pressed ? pressedScale : 1.0f;
  transform().SetLocalScale({scale, scale, 1});
  // Shrink about the centre, whatever corner the control is pinned by.
  if (rect_) {
    rect_->anchoredPosition = rect_->anchoredPosition - shift_;
    // With pivot (0, 0), size 100 by 100 and scale 0.93, the shift is 50 * 0.07 = 3.5 on both
    // axes; a centred pivot needs none.
    shift_ = pressed ? core::Vector2::Scale(rect_->sizeDelta, core::Vector2{0.5f, 0.5f} - rect_->pivot) * (1 - scale)
                     : core::Vector2{0, 0};
    rect_->anchoredPosition = rect_->anchoredPosition + shift_;
  }
}
