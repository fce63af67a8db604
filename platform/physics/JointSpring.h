#pragma once

namespace platform {

/// A wheel's suspension spring.
struct JointSpring {
  float spring = 35000;         ///< spring rate (N/m)
  float damper = 4500;          ///< damper rate (N s/m)
  float targetPosition = 0.5f;  ///< rest point along the travel: 0 fully extended, 1 fully compressed
};

}  // namespace platform
