#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A sphere of `radius` (m), scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

}  // namespace platform
