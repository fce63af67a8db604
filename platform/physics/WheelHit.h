#pragma once

#include "core/Vector3.h"

namespace platform {

class Collider;

/// Where a wheel touches the ground, and how it slips there.
struct WheelHit {
  Collider* collider = nullptr;  ///< what the wheel stands on
  core::Vector3 point;           ///< contact point (world)
  core::Vector3 normal;          ///< ground normal (unit)
  core::Vector3 forwardDir;      ///< rolling direction on the ground (unit)
  core::Vector3 sidewaysDir;     ///< across the wheel on the ground (unit)
  float force = 0;               ///< suspension force this step (N)
  float forwardSlip = 0;         ///< longitudinal slip
  float sidewaysSlip = 0;        ///< lateral slip
};

}  // namespace platform
