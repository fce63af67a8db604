#pragma once

#include "core/Vector3.h"
#include "platform/Color.h"

namespace platform {

/// The light of every scene: one sun and an even ambient light.
struct Lighting {
  core::Vector3 towardsSun{0.35f, 0.85f, -0.4f};  ///< direction to the sun (world, need not be unit)
  Color sun{0.65f, 0.63f, 0.58f, 1};              ///< added at full facing
  Color ambient{0.45f, 0.47f, 0.52f, 1};          ///< added everywhere
  float shadowStrength = 0.45f;                   ///< darkness at the middle of a body's blob shadow (0..1)
};

}  // namespace platform
