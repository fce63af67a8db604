#pragma once

#include "core/Vector3.h"

namespace platform {

/// An axis-aligned box: centre and half size.
struct Bounds {
  core::Vector3 center;
  core::Vector3 extents;  ///< half the size along each axis

  static constexpr Bounds FromMinMax(core::Vector3 min, core::Vector3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  constexpr core::Vector3 min() const { return center - extents; }
  constexpr core::Vector3 max() const { return center + extents; }
  constexpr core::Vector3 size() const { return extents * 2.0f; }
  /// Inside or on the surface.
  constexpr bool Contains(core::Vector3 point) const {
    const core::Vector3 lo = min();
    const core::Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
  }
};

}  // namespace platform
