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
/// The object's layer and tag travel with the collider into contacts and queries. Fields
/// changed after the collider went live (shape, `center`, `isTrigger`, material) take effect
/// at the next physics step; a query sees those of a collider added since the last step at
/// once. The object's scale is followed for static colliders only; on a body it is read when
/// the collider joins the body.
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
  friend class BodyAssembly;
  ColliderState* state_ = nullptr;
};

}  // namespace platform
