#pragma once

#include <string>

#include "platform/ui/PointerReceiver.h"

/// The on-screen steering wheel: the player turns it by dragging around its centre, and it
/// springs back to straight ahead when let go. It writes the virtual "Horizontal" axis:
/// -1 at full left lock, +1 at full right.
class SteeringWheel : public platform::PointerReceiver {
 public:
  float maxWheelAngle = 180;  ///< wheel turn at full lock (degrees)
  float returnSpeed = 540;    ///< spring-back speed once released (degrees per second)
  std::string axisName = "Horizontal";
  /// The wheel the player sees, turned with the wheel (or, when it is let go, with whatever
  /// else steers); may be null.
  platform::GameObject* wheelImage = nullptr;

  /// The wheel's turn (degrees, positive clockwise = right).
  float wheelAngle() const { return wheelAngle_; }

 protected:
  void OnPointerDown(const platform::PointerEventData& event) override;
  void OnDrag(const platform::PointerEventData& event) override;
  void OnPointerUp(const platform::PointerEventData& event) override;
  void Update() override;
  void OnDisable() override;

 private:
  float AngleOf(core::Vector2 screenPosition) const;
  void Write();
  void ShowTurn(float degrees);

  float wheelAngle_ = 0;
  float grabAngle_ = 0;  // pointer angle around the centre when it last moved
  int heldBy_ = -2;      // pointer id, or none
};
