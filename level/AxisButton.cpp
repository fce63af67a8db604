#include "level/AxisButton.h"

#include "platform/Engine.h"
#include "platform/input/VirtualInput.h"

void AxisButton::OnPointerDown(const platform::PointerEventData& event) {
  if (held()) return;
  heldBy_ = event.pointerId;
  engine().virtualInput().SetAxis(axisName, value);
}

void AxisButton::OnPointerUp(const platform::PointerEventData& event) {
  if (event.pointerId != heldBy_) return;
  heldBy_ = kNoPointer;
  engine().virtualInput().SetAxis(axisName, 0);
}

void AxisButton::OnDisable() {
  // Hidden under a finger (the gear swaps the pedals): let go of the axis.
  if (!held()) return;
  heldBy_ = kNoPointer;
  engine().virtualInput().SetAxis(axisName, 0);
}
