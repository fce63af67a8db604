/*
 * Drives Bullet through one fixed step at a time and guards the set of bodies, colliders and
 * wheels while that step runs. Registrations go straight to the assembly when the world is
 * unlocked; during a step they join a queue that is replayed, in order, once the step's results
 * have been read. Contacts found by a step wait in the gatherer until they are dispatched
 * separately, so component callbacks run outside the locked part of the step.
 */
#include "platform/physics/PhysicsScene.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

btDefaultCollisionConstructionInfo PhysicsScene::PoolSizes() {
  btDefaultCollisionConstructionInfo sizes;
  // A course has a few hundred colliders at most, and only the pairs whose boxes overlap
  // hold a manifold and an algorithm.
  sizes.m_defaultMaxPersistentManifoldPoolSize = 256;
  sizes.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return sizes;
}

PhysicsScene::PhysicsScene(const PhysicsWorld& world) : sync_(assembly_, dynamics_, world) {
  dynamics_.setGravity(ToBullet(gravity_));
  dynamics_.getPairCache()->setOverlapFilterCallback(&filter_);
  // Static colliders only move when game code moves them, and then we refresh their box.
  dynamics_.setForceUpdateAllAabbs(false);
}

void PhysicsScene::SetGravity(const core::Vector3& gravity) {
  gravity_ = gravity;
  dynamics_.setGravity(ToBullet(gravity));
  // Bullet skips sleeping bodies when it hands out a new gravity; we do not.
  for (const auto& body : assembly_.bodies()) {
    // The world's setGravity also reaches awake bodies whose own gravity flag is off, so this loop
    // has to put those back to zero as well as reach the sleeping ones.
    body->rigid->setGravity(body->gravity ? ToBullet(gravity) : btVector3(0, 0, 0));
  }
  assembly_.WakeBodies();
}

// ---------------------------------------------------------------------------------------
// Registration

bool PhysicsScene::Defer(Change::Kind kind, Component& component, const char* what) {
  // False means nothing was queued and the caller must make the change itself; true means it must
  // leave the change alone.
  if (!locked_) return false;
  Log::Info(std::string("[Physics] ") + what + " on '" + component.gameObject().name() +
            "' while the world steps; it takes effect when the step ends");
  deferred_.push_back(Change{kind, &component, Ref<Component>(component)});
  return true;
}

void PhysicsScene::ApplyDeferred() {
  if (deferred_.empty()) return;
  // Swapping the queue out first keeps this loop valid if applying a change queues another one.
  std::vector<Change> changes;
  changes.swap(deferred_);
  for (const Change& change : changes) {
    if (!change.handle) continue;
    switch (change.kind) {
      case Change::Kind::AddBody:
        assembly_.Add(static_cast<Rigidbody&>(*change.component));
        break;
      case Change::Kind::RemoveBody:
        assembly_.Remove(static_cast<Rigidbody&>(*change.component));
        break;
      case Change::Kind::AddCollider:
        assembly_.Add(static_cast<Collider&>(*change.component));
        break;
      case Change::Kind::RemoveCollider:
        RemoveNow(static_cast<Collider&>(*change.component));
        break;
      case Change::Kind::AddWheel:
        assembly_.Add(static_cast<WheelCollider&>(*change.component));
        break;
      case Change::Kind::RemoveWheel:
        assembly_.Remove(static_cast<WheelCollider&>(*change.component));
        break;
      case Change::Kind::RefreshBody:
        // The state is looked up now, not stored when queued, because an earlier change in the
        // same batch may have removed the body.
        if (BodyState* body = static_cast<Rigidbody&>(*change.component).state()) assembly_.Refresh(*body);
        break;
    }
  }
}

void PhysicsScene::Add(Rigidbody& body) {
  if (!Defer(Change::Kind::AddBody, body, "a rigid body was added")) assembly_.Add(body);
}
void PhysicsScene::Remove(Rigidbody& body) {
  if (!Defer(Change::Kind::RemoveBody, body, "a rigid body was removed")) assembly_.Remove(body);
}
void PhysicsScene::Add(Collider& collider) {
  if (!Defer(Change::Kind::AddCollider, collider, "a collider was added")) assembly_.Add(collider);
}
void PhysicsScene::Remove(Collider& collider) {
  if (!Defer(Change::Kind::RemoveCollider, collider, "a collider was removed")) RemoveNow(collider);
}
void PhysicsScene::Add(WheelCollider& wheel) {
  if (!Defer(Change::Kind::AddWheel, wheel, "a wheel was added")) assembly_.Add(wheel);
}
void PhysicsScene::Remove(WheelCollider& wheel) {
  if (!Defer(Change::Kind::RemoveWheel, wheel, "a wheel was removed")) assembly_.Remove(wheel);
}

void PhysicsScene::RemoveNow(Collider& collider) {
  // The contact pairs go first, since the collider's id is read from the state that the assembly
  // is about to take away.
  if (const ColliderState* state = collider.state()) contacts_.Forget(state->id);
  assembly_.Remove(collider);
}

void PhysicsScene::RefreshBody(BodyState& body) {
  if (locked_) {
    // Quietly: the wheel model may well pin a centre of mass from inside the step.
    deferred_.push_back(Change{Change::Kind::RefreshBody, body.component, Ref<Component>(body.component)});
    return;
  }
  assembly_.Refresh(body);
}

void PhysicsScene::SettleNewColliders() {
  if (!locked_) assembly_.SettleNewColliders();
}

// ---------------------------------------------------------------------------------------
// The step

void PhysicsScene::Step(float seconds) {
  // Written this way round so that NaN is rejected along with zero and negative times; a rejected
  // call does not advance the step count by which contacts age.
  if (!(seconds > 0)) return;
  ++step_;
  // Still unlocked here; registrations start to queue only from the next line.
  sync_.SyncFromTransforms(gravity_);
  locked_ = true;
  sync_.RunWheels(seconds);
  sync_.ApplyForces();
  // Exactly one internal step: the engine's clock already cut time into fixed steps.
  dynamics_.stepSimulation(seconds, 0, seconds);
  sync_.WriteBack();
  // Contacts are read before the queued changes are applied, so a collider removed during the step
  // is still registered while Bullet's manifolds are walked.
  contacts_.Gather(step_);
  locked_ = false;
  ApplyDeferred();
}

void PhysicsScene::DispatchContacts() {
  if (contacts_.empty()) return;
  // If several steps ran since the last dispatch, their events come out together, the older step's
  // first.
  contacts_.TakeEvents(dispatching_);
  delivery_.Deliver(dispatching_);
}

}  // namespace platform
