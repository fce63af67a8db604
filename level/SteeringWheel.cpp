#include "level/SteeringWheel.h"

#include <cmath>

#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/UiRect.h"

namespace {
constexpr int kNoPointer = -2;
}

float SteeringWheel::AngleOf(core::Vector2 screenPosition) const {
  const auto* rect = gameObject().GetComponent<platform::UiRect>();
  const core::Vector2 centre = rect ? rect->ScreenCenter() : core::Vector2{};
  const core::Vector2 d = screenPosition - centre;
  // Screen y is up: clockwise turns (to the right) give positive angles.
  return core::Mathf::Atan2(d.x, d.y) * core::Mathf::Rad2Deg;
}

void SteeringWheel::OnPointerDown(const platform::PointerEventData& event) {
  if (heldBy_ != kNoPointer) return;
  heldBy_ = event.pointerId;
  grabAngle_ = AngleOf(event.position);
}

void SteeringWheel::OnDrag(const platform::PointerEventData& event) {
  if (event.pointerId != heldBy_) return;
  const float angle = AngleOf(event.position);
  wheelAngle_ =
      core::Mathf::Clamp(wheelAngle_ + core::Mathf::DeltaAngle(grabAngle_, angle), -maxWheelAngle, maxWheelAngle);
  grabAngle_ = angle;
  Write();
}

void SteeringWheel::OnPointerUp(const platform::PointerEventData& event) {
  if (event.pointerId == heldBy_) heldBy_ = kNoPointer;
}

void SteeringWheel::OnDisable() {
  heldBy_ = kNoPointer;
  wheelAngle_ = 0;
  Write();
}

void SteeringWheel::Update() {
  if (heldBy_ == kNoPointer && wheelAngle_ == 0) {
    // Let go and straight: the drawn wheel follows whoever steers instead (the keys).
    ShowTurn(engine().virtualInput().GetAxis(axisName) * maxWheelAngle);
    return;
  }
  if (heldBy_ != kNoPointer) return;
  // Springs back at a steady speed, like a wheel let go in a real car.
  wheelAngle_ = core::Mathf::MoveTowards(wheelAngle_, 0, returnSpeed * engine().time().unscaledDeltaTime());
  Write();
}

void SteeringWheel::Write() {
  engine().virtualInput().SetAxis(axisName, maxWheelAngle > 0 ? wheelAngle_ / maxWheelAngle : 0);
  ShowTurn(wheelAngle_);
}

void SteeringWheel::ShowTurn(float degrees) {
  // A turn to the right is clockwise on screen, which is a negative turn about the screen's z.
  if (wheelImage) wheelImage->transform().SetLocalRotation(core::Quaternion::Euler(0, 0, -degrees));
}
