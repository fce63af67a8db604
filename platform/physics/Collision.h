#pragma once

#include <vector>

#include "core/Vector3.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  core::Vector3 point;   ///< world position
  core::Vector3 normal;  ///< from the other collider toward this one (unit)
  float separation = 0;  ///< negative when penetrating (m)
};

/// A beginning of contact, as seen from one of the two objects: `collider` is the other
/// one's collider.
class Collision {
 public:
  Collider* collider = nullptr;      ///< the other collider
  Rigidbody* rigidbody = nullptr;    ///< the other collider's body, if any
  Collider* thisCollider = nullptr;  ///< our own collider in this contact
  core::Vector3 relativeVelocity;    ///< our velocity minus the other's at first contact (m/s)
  core::Vector3 impulse;             ///< total impulse of the first step's contact (N s)
  std::vector<ContactPoint> contacts;

  /// The other object (its body's object when it has a body).
  GameObject* gameObject() const;
};

}  // namespace platform
