#pragma once

#include "platform/Component.h"

/// Tunes every wheel below it from two numbers instead of raw spring and damper rates:
/// how fast each wheel's spring oscillates under the weight it carries, and how quickly
/// that oscillation dies out. It also moves the wheel forces up near the centre of mass
/// (less body roll) and, when asked, sizes the suspension travel so the car rests at the
/// spring's target position.
///
/// It needs a Rigidbody on its own object. It recomputes every wheel every frame, so a
/// change of load or of these fields shows at once; a wheel that carries no weight yet (its
/// body has not been weighed by the physics world) is left as it is.
class EasySuspension : public platform::Component {
 public:
  float naturalFrequency = 10;        ///< natural frequency of each wheel's spring (1/s)
  float dampingRatio = 0.8f;          ///< 1 = critically damped
  float forceShift = 0.03f;           ///< how far below the centre of mass the wheel forces act (m)
  bool setSuspensionDistance = true;  ///< also set the suspension travel

 protected:
  void Update() override;
};
