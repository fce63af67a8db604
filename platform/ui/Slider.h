#pragma once

#include "platform/Ref.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/SlideDirection.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class UiRect;

/// A value between `minValue` and `maxValue` that the player sets by pressing or dragging
/// along the slider's own rectangle (the volume slider).
///
/// `onValueChanged` fires only when the value really changes, whether the player or the
/// code changed it; `SetValueWithoutNotify` changes it silently (to show a stored value).
/// When set, `fillRect` and `handleRect` are re-anchored to show the value.
class Slider : public PointerReceiver {
 public:
  float minValue = 0;
  float maxValue = 1;
  /// Values snap to whole numbers.
  bool wholeNumbers = false;
  bool interactable = true;
  SlideDirection direction = SlideDirection::LeftToRight;
  Ref<UiRect> fillRect;    ///< stretched from the start to the value
  Ref<UiRect> handleRect;  ///< placed at the value
  UiEvent<float> onValueChanged;

  /// The value, kept within the range (and whole when asked).
  float value() const { return Constrain(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// Where the value sits in the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

 protected:
  void OnEnable() override { UpdateVisuals(); }
  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 private:
  float Constrain(float value) const;
  void SetFromPointer(core::Vector2 position);
  void UpdateVisuals();

  float value_ = 0;
  int dragger_ = kNoPointer;  // the pointer that moves the value; the latest to press

  static constexpr int kNoPointer = -2;
};

}  // namespace platform
