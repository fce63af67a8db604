#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A capsule of `radius` and total `height` (m) along the local axis `direction`
/// (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
};

}  // namespace platform
