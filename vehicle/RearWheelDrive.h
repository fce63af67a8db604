#pragma once

#include <vector>

#include "core/Prefab.h"
#include "platform/Component.h"

namespace platform {
class WheelCollider;
}

/// A minimal rear-wheel-drive car for wheel-collider tests and toy scenes: the virtual
/// "Horizontal" axis steers the wheels in front of the object's origin, "Vertical" drives
/// the ones behind it, and a brake button (bound to `BrakeDown` / `BrakeUp`) holds the rear
/// wheels. The wheels are told apart by where they sit, not by their order.
///
/// Without throttle the rear wheels are braked for a moment in the frame and then released
/// again unless the brake button is held, so a car left alone rolls freely.
class RearWheelDrive : public platform::Component {
 private:
  std::vector<platform::WheelCollider*> wheels;  // every wheel collider below, found at start

 public:
  float maxAngle = 30;         ///< steer angle at full input (degrees)
  float maxTorque = 300;       ///< motor torque per driven wheel at full input (N m)
  float brakeForce = 100;      ///< brake torque per driven wheel while braking (N m)
  core::PrefabRef wheelShape;  ///< optional drawn wheel, copied onto every wheel collider

 private:
  float torque = 0;      // motor torque of this frame (N m)
  float angle = 0;       // steer angle of this frame (degrees)
  bool IsBrake = false;  // brake button held

 public:
  /// The brake button's pointer-down and pointer-up.
  void BrakeDown() { IsBrake = true; }
  void BrakeUp() { IsBrake = false; }

 protected:
  void Start() override;
  void Update() override;
};
