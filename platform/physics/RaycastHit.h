#pragma once

#include "core/Vector3.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One hit of a ray or line cast.
struct RaycastHit {
  Collider* collider = nullptr;    ///< the collider that was hit
  Rigidbody* rigidbody = nullptr;  ///< the body the collider belongs to, if any
  core::Vector3 point;             ///< world position of the hit
  core::Vector3 normal;            ///< surface normal there (unit)
  float distance = 0;              ///< from the ray's origin (m)

  /// The object the hit reports: the rigid body's object when the collider belongs to
  /// one, else the collider's own object.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace platform
