#pragma once

#include "platform/Component.h"

namespace platform {
class GameObject;
}

/// Shows the steering control the player chose in the settings: the wheel (1, the
/// default), the left and right buttons (0), or nothing when the car steers by tilt (2).
/// Read every frame, so a change in the settings panel shows at once.
class SteeringControls : public platform::Component {
 public:
  platform::GameObject* wheel = nullptr;
  platform::GameObject* buttons = nullptr;

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};
