#pragma once

#include <vector>

#include "core/Matrix4x4.h"
#include "core/Vector3.h"
#include "platform/Bounds.h"

namespace platform {

/// Where the sun's shadow map lies: a square seen straight down the sun's rays, over what
/// the main camera sees (up to `ShadowQuality::kMapReach`) where casters are, and deep
/// enough for every caster. The square's side moves in whole steps and its middle in whole
/// texels, so shadow edges hold still while the camera moves.
struct ShadowMapFit {
  struct Result {
    core::Matrix4x4 viewProjection;  ///< world to the map's clip space
    float texel = 0;                 ///< world units a texel covers
    std::vector<bool> inView;        ///< per caster: whether it reaches the map at all
  };

  /// The sun's view (world to its camera space, looking along the rays).
  static core::Matrix4x4 SunView(core::Vector3 towardsSun);
  /// The map for a camera of `cameraViewProjection`, casters boxed in world space.
  static Result Fit(const core::Matrix4x4& cameraViewProjection, core::Vector3 towardsSun,
                    const std::vector<Bounds>& casters, int size);
};

}  // namespace platform
