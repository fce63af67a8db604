#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace platform {

class Mesh;

/// A triangle mesh. Static colliders use it as is; on a moving body its convex hull is used.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<const Mesh> mesh;
};

}  // namespace platform
