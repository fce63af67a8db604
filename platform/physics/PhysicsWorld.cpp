/*
 * Puts Bullet behind a pointer: each public call goes to the one PhysicsScene inside Impl, so code
 * that includes PhysicsWorld.h needs no Bullet header. The three ray queries do a little more than
 * forward. They let newly added colliders settle, then pass along queriesHitTriggers as it stands
 * at that moment, so changing the flag affects the next query.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsScene.h"

namespace platform {

struct PhysicsWorld::Impl {
  // The scene is built while impl_ is still null, so its constructor may keep the reference to the
  // world but must not call back through it.
  explicit Impl(const PhysicsWorld& world) : scene(world) {}
  PhysicsScene scene;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
// Defined here because unique_ptr can delete Impl only where the type is complete.
PhysicsWorld::~PhysicsWorld() = default;

core::Vector3 PhysicsWorld::gravity() const { return impl_->scene.gravity(); }
void PhysicsWorld::SetGravity(const core::Vector3& metresPerSecondSquared) {
  impl_->scene.SetGravity(metresPerSecondSquared);
}

void PhysicsWorld::Step(float seconds) { impl_->scene.Step(seconds); }
void PhysicsWorld::DispatchContacts() { impl_->scene.DispatchContacts(); }
bool PhysicsWorld::locked() const { return impl_->scene.locked(); }

// Queries are reads, but a collider added since the last step may still have had its fields
// set after it went live; they settle first (never while the world steps).
bool PhysicsWorld::Raycast(const core::Vector3& origin, const core::Vector3& direction, RaycastHit& hit,
                           float maxDistance, const RaycastQuery& query) const {
  impl_->scene.SettleNewColliders();
  return impl_->scene.Raycast(origin, direction, hit, maxDistance, query, queriesHitTriggers);
}

bool PhysicsWorld::Linecast(const core::Vector3& start, const core::Vector3& end, RaycastHit& hit,
                            const RaycastQuery& query) const {
  // The unnormalized difference serves as direction and its length as the limit: from (0,0,0) to
  // (0,-3,0) the cast stops after 3 m. Equal points give a zero direction, which RayCaster reports
  // as no hit.
  const core::Vector3 along = end - start;
  impl_->scene.SettleNewColliders();
  return impl_->scene.Raycast(start, along, hit, along.magnitude(), query, queriesHitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const core::Vector3& origin, const core::Vector3& direction,
                                                 float maxDistance, const RaycastQuery& query) const {
  impl_->scene.SettleNewColliders();
  return impl_->scene.RaycastAll(origin, direction, maxDistance, query, queriesHitTriggers);
}

void PhysicsWorld::Add(Rigidbody& body) { impl_->scene.Add(body); }
void PhysicsWorld::Remove(Rigidbody& body) { impl_->scene.Remove(body); }
void PhysicsWorld::Add(Collider& collider) { impl_->scene.Add(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->scene.Remove(collider); }
void PhysicsWorld::Add(WheelCollider& wheel) { impl_->scene.Add(wheel); }
void PhysicsWorld::Remove(WheelCollider& wheel) { impl_->scene.Remove(wheel); }

int PhysicsWorld::bodyCount() const { return impl_->scene.bodyCount(); }
int PhysicsWorld::colliderCount() const { return impl_->scene.colliderCount(); }

}  // namespace platform
