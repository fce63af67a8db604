#pragma once

#include "platform/Component.h"

namespace platform {
class GameObject;
}

/// Shows a group of controls only while one camera rig is the level controller's current
/// one: the car rig's view and look-back controls.
class ShownWithCamera : public platform::Component {
 public:
  platform::GameObject* target = nullptr;
  int cameraIndex = 0;

  /// Shows or hides the group for the rig on screen now.
  void Apply();

 protected:
  void LateUpdate() override { Apply(); }
};
