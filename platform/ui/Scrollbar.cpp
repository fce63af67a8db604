/*
 * Converts pointer positions into a scroll value and the value back into handle anchors. A press
 * records which pointer drags and where it holds the handle; later drags reuse that grip, and they
 * pass through SetValue like code changes do.
 */
#include "platform/ui/Scrollbar.h"

#include "core/Mathf.h"
#include "platform/GameObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

float Scrollbar::handleSize() const { return core::Mathf::Clamp01(size); }

void Scrollbar::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping, so dragging on past an end of the track fires nothing.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float value) {
  value_ = core::Mathf::Clamp01(value);
  UpdateVisuals();
}

bool Scrollbar::TrackPoint(core::Vector2 position, float& fraction) const {
  const UiRect* track = gameObject().GetComponent<UiRect>();
  if (!track) return false;
  fraction = TrackFraction(track->ScreenRect(), position, direction);
  return true;
}

void Scrollbar::OnPointerDown(const PointerEventData& event) {
  float at = 0;
  if (!interactable || !TrackPoint(event.position, at)) return;
  dragger_ = event.pointerId;
  // The handle's near edge travels only the track it leaves free. With size 0.2 and value 0.5 it
  // covers 0.4 to 0.6: a press at 0.45 grabs 0.05 and the value stays 0.5, while one at 0.9 grabs
  // 0.1 and gives 1.
  const float start = value_ * (1 - handleSize());
  const bool onHandle = at >= start && at <= start + handleSize();
  grab_ = onHandle ? at - start : handleSize() * 0.5f;
  DragTo(at);
}

void Scrollbar::OnDrag(const PointerEventData& event) {
  float at = 0;
  if (!interactable || event.pointerId != dragger_ || !TrackPoint(event.position, at)) return;
  DragTo(at);
}

void Scrollbar::OnPointerUp(const PointerEventData& event) {
  if (event.pointerId == dragger_) dragger_ = kNoPointer;
}

void Scrollbar::DragTo(float fraction) {
  const float room = 1 - handleSize();
  if (room <= 0) return;  // the handle fills the track: nothing to scroll
  SetValue((fraction - grab_) / room);
}

void Scrollbar::UpdateVisuals() {
  UiRect* handle = handleRect.get();
  if (!handle) return;
  const float start = value_ * (1 - handleSize());
  TrackAnchors(direction, start, start + handleSize(), handle->anchorMin, handle->anchorMax);
}

}  // namespace platform
