#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

/// A chase camera: eases to an offset in the car's own axes and turns toward it, in the
/// physics step. Holds still while it has no car.
class CarCameraFollow : public platform::Component {
 public:
  /// The car; set when the level starts. Reads as missing once the car is removed.
  platform::Ref<platform::GameObject> objectToFollow;
  core::Vector3 offset{0, 2.5f, -6};  ///< in the car's axes: x right, y up, z forward (m)
  float followSpeed = 5;              ///< position easing rate (per second)
  float lookSpeed = 5;                ///< rotation easing rate (per second)

  /// Straight to the offset point, looking at the car: a level starts with the camera in
  /// place, not sweeping in from where the scene left it.
  void SnapToTarget();

 protected:
  void FixedUpdate() override;

 private:
  void LookAtTarget();
  void MoveToTarget();
  core::Vector3 WantedPosition() const;
};
