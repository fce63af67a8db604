#pragma once

namespace platform {

/// Tyre grip against slip: rises from (0, 0) to the extremum, falls to the asymptote and
/// stays there. The result is a friction coefficient times `stiffness`.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;

  /// Grip for a slip of either sign (the result has the slip's sign).
  float Evaluate(float slip) const;
};

}  // namespace platform
