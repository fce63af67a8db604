#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
}

/// Keeps the camera at the distance from the ball it started at; never turns it.
class CameraController : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Ball;
  core::Vector3 offset;  ///< camera position minus ball position at the start (m)

 protected:
  void Start() override;
  void LateUpdate() override;
};
