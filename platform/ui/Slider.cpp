/*
 * Maps a pointer's place along the track to a value in the range, then shows that value through
 * anchors. Presses and drags go through SetNormalizedValue and SetValue, so they obey the same
 * limits, rounding and change test as code does.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/Mathf.h"
#include "platform/GameObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

float Slider::Constrain(float value) const {
  // Sorted first because std::clamp needs low <= high; this lets minValue exceed maxValue, which
  // reverses the slider.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  float constrained = std::clamp(value, low, high);
  if (wholeNumbers) constrained = std::round(constrained);
  return constrained;
}

void Slider::SetValue(float value) {
  // Read through value(), not value_, so limits changed since the last set count: a stored 5 under
  // a new maximum of 3 reads 3, and setting 3 fires nothing.
  const float before = this->value();
  SetValueWithoutNotify(value);
  const float after = this->value();
  if (after != before) onValueChanged.Invoke(after);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Constrain(value);
  UpdateVisuals();
}

float Slider::normalizedValue() const { return core::Mathf::InverseLerp(minValue, maxValue, value()); }

void Slider::SetNormalizedValue(float fraction) { SetValue(core::Mathf::Lerp(minValue, maxValue, fraction)); }

void Slider::SetFromPointer(core::Vector2 position) {
  const UiRect* track = gameObject().GetComponent<UiRect>();
  if (!track) return;
  SetNormalizedValue(core::Mathf::Clamp01(TrackFraction(track->ScreenRect(), position, direction)));
}

void Slider::OnPointerDown(const PointerEventData& event) {
  if (!interactable) return;
  dragger_ = event.pointerId;
  SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
  if (!interactable || event.pointerId != dragger_) return;
  SetFromPointer(event.position);
}

void Slider::OnPointerUp(const PointerEventData& event) {
  if (event.pointerId == dragger_) dragger_ = kNoPointer;
}

void Slider::UpdateVisuals() {
  // Taken from the constrained value, so whole-number sliders snap visibly: in 0..10 a press at
  // 0.34 stores 3 and draws at 0.3.
  const float t = normalizedValue();
  if (UiRect* fill = fillRect.get()) {
    TrackAnchors(direction, 0, t, fill->anchorMin, fill->anchorMax);
  }
  if (UiRect* handle = handleRect.get()) {
    TrackAnchors(direction, t, t, handle->anchorMin, handle->anchorMax);
  }
}

}  // namespace platform
