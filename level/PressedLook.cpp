#include "level/PressedLook.h"

#include "level/AxisButton.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiRect.h"

bool PressedLook::held() const {
  if (heldByKey) return true;
  if (const auto* events = gameObject().GetComponent<platform::PointerEvents>(); events && events->pressed())
    return true;
  if (const auto* axis = gameObject().GetComponent<AxisButton>(); axis && axis->held()) return true;
  const auto* button = gameObject().GetComponent<platform::Button>();
  return button && button->pressed();
}

void PressedLook::LateUpdate() {
  const bool pressed = held();
  const auto* button = gameObject().GetComponent<platform::Button>();
  Look(pressed, pressed && !(button && button->pressed()));
}

void PressedLook::OnDisable() {
  heldByKey = false;
  Look(false, false);
}

void PressedLook::Look(bool pressed, bool darken) {
  if (auto* face = gameObject().GetComponent<platform::Image>(); face && darken != darkened_) {
    if (darken) {
      face_ = face->color;
      face->color = {face_.r * shade, face_.g * shade, face_.b * shade, face_.a};
    } else {
      face->color = face_;
    }
    darkened_ = darken;
  }
  if (pressed == looking_) return;
  looking_ = pressed;
  const float scale = pressed ? pressedScale : 1.0f;
  transform().SetLocalScale({scale, scale, 1});
  // Shrink about the centre, whatever corner the control is pinned by.
  if (auto* rect = gameObject().GetComponent<platform::UiRect>()) {
    rect->anchoredPosition = rect->anchoredPosition - shift_;
    shift_ = pressed ? core::Vector2::Scale(rect->sizeDelta, core::Vector2{0.5f, 0.5f} - rect->pivot) * (1 - scale)
                     : core::Vector2{0, 0};
    rect->anchoredPosition = rect->anchoredPosition + shift_;
  }
}
