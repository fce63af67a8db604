#pragma once

#include "core/Vector3.h"

namespace platform {

/// A half-line from `origin` along `direction` (unit length when made by the engine).
struct Ray {
  core::Vector3 origin;
  core::Vector3 direction{0.0f, 0.0f, 1.0f};

  /// The point `distance` world units along the ray.
  constexpr core::Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
