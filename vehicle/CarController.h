#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class WheelCollider;
}

/// A bare four-wheel driver: the virtual "Vertical" axis drives the rear wheels,
/// "Horizontal" steers the front ones, and the space bar brakes.
///
/// Braking: space down brakes all four wheels, space up releases the rear two (the front
/// ones stay braked until the next press sets them again). On top of that the rear wheels
/// are braked in every frame in which the engine's own keyboard "Vertical" axis reads 0 — the
/// keys, not the virtual layer — so a car steered only from on-screen controls keeps its
/// rear wheels braked. Every field is editor-set; the wheels must all be given.
class CarController : public platform::Component {
 public:
  /// The driver that started last (null once it is removed).
  static platform::Ref<CarController> instance;

  float motarForce = 0;  ///< motor torque per rear wheel at full input (N m)
  float brakeForce = 0;  ///< brake torque (N m)
  float steerForce = 0;  ///< front steer angle at full input (degrees)
  platform::WheelCollider* FL_wheel = nullptr;
  platform::WheelCollider* FR_wheel = nullptr;
  platform::WheelCollider* RL_wheel = nullptr;
  platform::WheelCollider* RR_wheel = nullptr;

 protected:
  void Start() override;
  void Update() override;
};
