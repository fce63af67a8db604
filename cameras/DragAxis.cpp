/*
 * Picks between the shared pointer axis and one finger's own movement, scaled so callers can treat
 * both alike.
 */
#include "cameras/DragAxis.h"

#include "platform/input/Input.h"
#include "platform/ui/PointerEventData.h"

float DragAxis(const platform::Input& input, std::string_view axis, int pointerId) {
  const bool horizontal = axis == "Mouse X";
  // With `horizontal` false, only "Mouse Y" gets past this test.
  if (pointerId == platform::PointerEventData::kMousePointerId || (!horizontal && axis != "Mouse Y")) {
    return input.GetAxis(axis);
  }
  const platform::Touch* finger = input.FindTouchById(pointerId);
  if (!finger) return 0;
  const float pixels = horizontal ? finger->deltaPosition.x : finger->deltaPosition.y;
  return pixels * platform::Input::kPointerAxisPerPixel;
}
