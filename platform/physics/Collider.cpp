/*
 * Registers a collider with the physics world while it is enabled, and answers questions about its
 * body and bounds from the world's record, or from the object itself when there is none.
 */
#include "platform/physics/Collider.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Rigidbody* Collider::attachedRigidbody() const {
  if (state_) return state_->body ? state_->body->component : nullptr;
  // Not in the world: the body it would join.
  return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  if (!state_) return Bounds{transform().position(), core::Vector3{}};
  state_->scene->SettleNewColliders();
  // Read after settling, which may have just rebuilt the shape from newer fields.
  return state_ ? state_->scene->BoundsOf(*state_) : Bounds{transform().position(), core::Vector3{}};
}

void Collider::OnEnable() { engine().physics().Add(*this); }
void Collider::OnDisable() { engine().physics().Remove(*this); }

}  // namespace platform
