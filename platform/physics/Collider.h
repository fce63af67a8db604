#pragma once

#include "core/Vector3.h"
#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/physics/PhysicMaterial.h"

namespace platform {

class Rigidbody;
struct ColliderState;  // the physics world's own record of this collider

/// Base of the collider shapes. A collider belongs to the rigid body on its own object or
/// the nearest parent; without one it is static. A trigger reports enters and never
/// pushes anything.
///
/// The object's layer and tag travel with the collider into contacts and queries. Shape
/// fields changed after the collider went live take effect when it is enabled again.
class Collider : public Component {
 public:
  bool isTrigger = false;
  core::Vector3 center{0, 0, 0};  ///< shape offset in the object's local space (m)
  PhysicMaterial material;

  /// The body this collider belongs to, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// World-space bounding box of the shape.
  Bounds bounds() const;

  ColliderState* state() const { return state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  ColliderState* state_ = nullptr;
};

}  // namespace platform
