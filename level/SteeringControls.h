#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
}

/// Shows the steering control the player chose in the settings: the wheel (1, the
/// default), the left and right buttons (0), or nothing when the car steers by tilt (2).
/// Read every frame, so a change in the settings panel shows at once. Neither shows while
/// a panel of `hiddenUnder` is up: those show the rectangle banner where the steering sits.
class SteeringControls : public platform::Component {
 public:
  platform::GameObject* wheel = nullptr;
  platform::GameObject* buttons = nullptr;
  std::vector<platform::GameObject*> hiddenUnder;

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};
