#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A box of `size` (m), scaled by the object's scale.
class BoxCollider : public Collider {
 public:
  core::Vector3 size{1, 1, 1};
};

}  // namespace platform
