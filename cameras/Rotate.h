#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"

namespace platform {
class Transform;
}  // namespace platform

/// Spins its object about one of its own axes at a steady rate (a turntable).
class Rotate : public platform::Component {
 public:
  core::Vector3 rotationSpeed{0, 1, 0};  ///< spin axis in the object's own axes; only its direction counts
  float angle = 60;                      ///< spin rate (degrees per second)

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Transform* spinning = nullptr;
};
