#pragma once

#include "platform/Ref.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/SlideDirection.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class UiRect;

/// A scroll position 0..1 with a handle that covers `size` of the track.
///
/// Dragging the handle moves it with the pointer; pressing the track elsewhere centres the
/// handle on the pointer and drags from there. `onValueChanged` fires only on a change.
class Scrollbar : public PointerReceiver {
 public:
  /// The handle's share of the track, 0..1.
  float size = 0.2f;
  bool interactable = true;
  SlideDirection direction = SlideDirection::LeftToRight;
  Ref<UiRect> handleRect;  ///< placed and sized to show the value
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

 protected:
  void OnEnable() override { UpdateVisuals(); }
  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 private:
  float handleSize() const;
  bool TrackPoint(core::Vector2 position, float& fraction) const;
  void DragTo(float fraction);
  void UpdateVisuals();

  float value_ = 0;
  float grab_ = 0;  // where along the handle the pointer holds it (track fraction)
  int dragger_ = kNoPointer;

  static constexpr int kNoPointer = -2;
};

}  // namespace platform
