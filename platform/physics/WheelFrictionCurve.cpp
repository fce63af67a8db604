#include "platform/physics/WheelFrictionCurve.h"

#include "core/Mathf.h"

namespace platform {

// Piecewise linear: a straight rise from (0, 0) to the extremum, a straight fall to the
// asymptote, then flat. Straight pieces keep the grip easy to reason about when tuning a
// car, and the wheel model only reads the curve at the slip a tyre actually has.
float WheelFrictionCurve::Evaluate(float slip) const {
  const float amount = core::Mathf::Abs(slip);
  if (amount == 0.0f) return 0.0f;
  float value;
  if (amount <= extremumSlip) {
    value = extremumValue * amount / extremumSlip;  // extremumSlip > 0 here, as amount > 0
  } else if (amount < asymptoteSlip) {
    value = core::Mathf::LerpUnclamped(extremumValue, asymptoteValue,
                                       (amount - extremumSlip) / (asymptoteSlip - extremumSlip));
  } else {
    value = asymptoteValue;
  }
  value *= stiffness;
  return slip < 0.0f ? -value : value;
}

}  // namespace platform
