/*
 * Turns registered components into Bullet objects and keeps the two in step. A static collider or
 * a trigger gets a collision object of its own, while a solid collider on a body becomes a child
 * of that body's compound. When bodies come or go, colliders are detached and attached again to
 * the nearest body above them; detaching or attaching a solid only flags its body, and
 * `RebuildDirtyBodies` must run afterwards to put it back into Bullet. Components and Bullet hold
 * raw pointers to the records here, so objects leave the world and `state_` is cleared before a
 * record is freed.
 */
#include "platform/physics/BodyAssembly.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionTags.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ScenePoses.h"
#include "platform/physics/WheelCollider.h"

namespace platform {
namespace {

using core::Quaternion;
using core::Vector3;

// Bodies fall asleep when slower than these for Bullet's two seconds (m/s, radians/s).
// Bullet's own defaults (0.8 and 1.0) would freeze a car creeping into its parking spot.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// Keeps the list sorted by id, so a collider that leaves and rejoins returns to its old place: 3
// put into 2, 5 gives 2, 3, 5. The order decides the compound's child indices and which solid
// supplies the body's surface.
template <class T>
void InsertById(std::vector<T*>& list, T* item) {
  list.insert(std::upper_bound(list.begin(), list.end(), item, [](const T* a, const T* b) { return a->id < b->id; }),
              item);
}

template <class T>
void EraseItem(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

BodyAssembly::BodyAssembly(PhysicsScene& scene, btDiscreteDynamicsWorld& dynamics)
    : scene_(scene), dynamics_(dynamics) {}

// Bullet's world keeps raw pointers, so objects are taken out before the members that own them are
// destroyed. The world must therefore outlive this object. Solid colliders on a body have no
// object and leave with the body.
BodyAssembly::~BodyAssembly() {
  for (auto& collider : colliders_) {
    if (!collider) continue;
    if (collider->object) dynamics_.removeCollisionObject(collider->object.get());
    collider->collider->state_ = nullptr;
  }
  for (auto& body : bodies_) {
    if (body->inWorld) dynamics_.removeRigidBody(body->rigid.get());
    body->component->state_ = nullptr;
  }
}

// ---------------------------------------------------------------------------------------
// Registration

BodyState* BodyAssembly::NearestBody(const GameObject& object) const {
  // The search starts at the object itself. A Rigidbody without a record is passed over, so its
  // colliders go to the next live body higher up.
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    for (const auto& component : at->gameObject().components()) {
      if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->state_) return body->state_;
    }
  }
  return nullptr;
}

void BodyAssembly::Add(Rigidbody& component) {
  if (component.state_) return;
  auto body = std::make_unique<BodyState>();
  body->component = &component;
  body->scene = &scene_;
  body->id = nextBodyId_++;
  body->compound = std::make_unique<btCompoundShape>(false);
  const float mass = component.mass();
  // This inertia is provisional: `UpdateMassProperties` replaces it before the body enters the
  // world.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->compound.get(), btVector3(1, 1, 1) * 0.1f * mass);
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  body->rigid = std::make_unique<btRigidBody>(info);
  body->rigid->setUserPointer(body.get());
  body->rigid->setUserIndex(kBodyTag);

  const Transform& frame = component.transform();
  // The centre of mass is still zero here, so the object's pose and Bullet's body pose are the
  // same.
  body->position = body->previousPosition = frame.position();
  body->rotation = body->previousRotation = frame.rotation();
  body->rigid->setWorldTransform(ToBullet(body->rotation, body->position));
  body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
  body->rigid->setLinearVelocity(ToBullet(component.velocity_));
  body->rigid->setAngularVelocity(ToBullet(component.angularVelocity_));
  body->watch.Capture(frame);
  body->gravity = component.useGravity;
  if (!body->gravity) {
    // Without the flag, adding the body to the world would give it the world's gravity.
    body->rigid->setFlags(body->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->rigid->setGravity(btVector3(0, 0, 0));
  }

  BodyState& added = *body;
  // `NearestBody` skips bodies without a record, so this must be set before the colliders look for
  // a home.
  component.state_ = body.get();
  bodies_.push_back(std::move(body));
  // Set even when no collider joins: the rebuild at the end of `RehomeColliders` is what puts the
  // body into Bullet.
  added.needsRebuild = true;
  // A new body may be nearer to colliders and wheels than the one they had.
  RehomeColliders();
  RehomeWheels();
}

// The colliders let go first, while the record and its compound still exist. Once the record is
// gone, they are homed again on a body higher up, or become static.
void BodyAssembly::Remove(Rigidbody& component) {
  BodyState* body = component.state_;
  if (!body) return;
  for (auto& collider : colliders_) {
    if (collider && collider->body == body) Detach(*collider);
  }
  // Detaching a placed solid has already taken the body out, so this serves bodies that had none.
  if (body->inWorld) dynamics_.removeRigidBody(body->rigid.get());
  component.state_ = nullptr;
  // `Add` copies these into a new Bullet body, so a body added again starts at rest unless they
  // are set in between.
  component.velocity_ = Vector3{};
  component.angularVelocity_ = Vector3{};
  std::erase_if(bodies_, [body](const auto& owned) { return owned.get() == body; });
  RehomeColliders();
  RehomeWheels();
}

void BodyAssembly::Add(Collider& component) {
  if (component.state_) return;
  auto collider = std::make_unique<ColliderState>();
  collider->collider = &component;
  collider->scene = &scene_;
  collider->id = nextColliderId_++;
  collider->slot = colliders_.size();
  collider->kind = ColliderShapes::KindOf(component);
  component.state_ = collider.get();
  // The shape is built at once from the present fields. Fields set just after adding are picked up
  // through this list.
  fresh_.push_back(collider->slot);
  ColliderState& added = *collider;
  colliders_.push_back(std::move(collider));
  // Only the newcomer needs a home: no other collider's nearest body changed.
  Attach(added, NearestBody(component.gameObject()));
  RebuildDirtyBodies();
}

void BodyAssembly::Remove(Collider& component) {
  ColliderState* collider = component.state_;
  if (!collider) return;
  // Read before `Detach`, which clears both fields.
  const bool wasStatic = !collider->body && collider->placed;
  Detach(*collider);
  component.state_ = nullptr;
  // The slot is emptied, not erased, so the slot numbers of the other colliders stay right.
  colliders_[collider->slot].reset();
  ++gaps_;
  RebuildDirtyBodies();
  // Whatever rested on it must notice it is gone.
  if (wasStatic) WakeBodies();
}

void BodyAssembly::Add(WheelCollider& wheel) {
  if (std::any_of(wheels_.begin(), wheels_.end(), [&](const Wheel& w) { return w.wheel == &wheel; })) return;
  // A wheel with no body above it stays in the list with a null body and is matched again whenever
  // bodies change.
  wheels_.push_back(Wheel{&wheel, nullptr});
  RehomeWheels();
}

void BodyAssembly::Remove(WheelCollider& wheel) {
  std::erase_if(wheels_, [&](const Wheel& w) { return w.wheel == &wheel; });
  RehomeWheels();
}

void BodyAssembly::CloseGaps() {
  // Slots of new colliders point into the list until the step has looked at them.
  if (gaps_ == 0 || !fresh_.empty()) return;
  // Erasing keeps the registration order, and the slots are then numbered anew: with slot 1 empty,
  // the collider in slot 2 moves to 1. `Remove` finds records by that number.
  std::erase_if(colliders_, [](const auto& owned) { return !owned; });
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot = i;
  gaps_ = 0;
}

void BodyAssembly::RehomeColliders() {
  for (auto& collider : colliders_) {
    if (!collider) continue;
    BodyState* owner = NearestBody(collider->collider->gameObject());
    // A null owner alone can't tell a settled static collider from a detached one, so `homed` must
    // be checked too.
    if (collider->homed && owner == collider->body) continue;
    Detach(*collider);
    Attach(*collider, owner);
  }
  // Rebuilding after the loop means that a body which gained several solids is rebuilt once.
  RebuildDirtyBodies();
}

void BodyAssembly::RehomeWheels() {
  // The lists are filled again from `wheels_`, which gives each body its wheels in registration
  // order.
  for (auto& body : bodies_) body->wheels.clear();
  for (Wheel& wheel : wheels_) {
    wheel.body = NearestBody(wheel.wheel->gameObject());
    if (wheel.body) wheel.body->wheels.push_back(wheel.wheel);
  }
}

// ---------------------------------------------------------------------------------------
// Colliders into Bullet

void BodyAssembly::Attach(ColliderState& collider, BodyState* body) {
  // Expects a collider that holds nothing in Bullet, either new or just detached. A solid that
  // joins a body is not in the compound until the body is rebuilt.
  Collider& component = *collider.collider;
  collider.body = body;
  // `Resettle` compares the component with this snapshot to see whether anything has changed
  // since.
  collider.settings = ColliderShapes::SettingsOf(component, collider.kind);
  collider.trigger = collider.settings.trigger;
  collider.scale = component.transform().lossyScale();
  collider.shape = shapes_.Build(component, body != nullptr);
  collider.childIndex = -1;
  // Set before the early return, so a collider without a shape isn't attached again at each
  // rehoming. Its `placed` stays false, which tells `Detach` that it is in none of the body's
  // lists.
  collider.homed = true;
  if (!collider.shape.get()) return;  // nothing to collide with; logged by the builder

  const Transform& frame = component.transform();
  const btTransform shapePose = PoseOf(frame) * collider.shape.offset;
  // Triggers stay out of the compound, where they would share the body's contact response and
  // count towards its mass.
  const bool ownObject = !body || collider.trigger;
  if (ownObject) {
    collider.object = std::make_unique<btCollisionObject>();
    collider.object->setCollisionShape(collider.shape.get());
    collider.object->setUserPointer(&collider);
    collider.object->setUserIndex(kColliderTag);
    collider.object->setFriction(component.material.friction);
    collider.object->setRestitution(component.material.bounciness);
    if (collider.trigger) {
      collider.object->setCollisionFlags(collider.object->getCollisionFlags() |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    collider.object->setWorldTransform(shapePose);
  }
  if (body) {
    // Measured from the object's origin, not from the centre of mass, so it stays valid when the
    // centre moves.
    collider.inBody = PoseOf(body->component->transform()).inverse() * shapePose;
    if (collider.trigger) {
      // A trigger on a body rides along with it and must never doze off.
      collider.object->forceActivationState(DISABLE_DEACTIVATION);
      dynamics_.addCollisionObject(collider.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
      InsertById(body->triggers, &collider);
      // Replaces the pose taken from the transform with one that follows Bullet's body.
      PlaceTriggers(*body);
    } else {
      InsertById(body->solids, &collider);
      body->needsRebuild = true;
    }
  } else {
    dynamics_.addCollisionObject(collider.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Like Bullet's own static bodies: asleep, so resting bodies that sleep cost nothing.
    collider.object->forceActivationState(ISLAND_SLEEPING);
    collider.watch.Capture(frame);
    // A sleeping body would not react to a static collider that appears beside or inside it.
    WakeBodies();
  }
  collider.placed = true;
}

void BodyAssembly::Detach(ColliderState& collider) {
  BodyState* body = collider.body;
  if (collider.object) {
    dynamics_.removeCollisionObject(collider.object.get());
    collider.object.reset();
  }
  if (body && collider.placed) {
    // Uses the value from the last `Attach`, not the component's `isTrigger`, which may have
    // changed since and would point to the wrong list.
    if (collider.trigger) {
      EraseItem(body->triggers, &collider);
    } else {
      // Out of Bullet at once, so the compound never points at a shape that is gone.
      if (body->inWorld) {
        dynamics_.removeRigidBody(body->rigid.get());
        body->inWorld = false;
      }
      // Removing from the end spares Bullet from moving another child into the hole. The rebuild
      // puts the remaining solids back.
      while (body->compound->getNumChildShapes() > 0) {
        body->compound->removeChildShapeByIndex(body->compound->getNumChildShapes() - 1);
      }
      EraseItem(body->solids, &collider);
      body->needsRebuild = true;
    }
  }
  // The shape is released only now, when neither an object nor the compound points at it.
  collider.shape = ColliderShape{};
  collider.body = nullptr;
  collider.childIndex = -1;
  collider.homed = false;
  collider.placed = false;
}

// May leave a body out of Bullet with its rebuild flag set, so the caller must follow with
// `RebuildDirtyBodies`.
bool BodyAssembly::Resettle(ColliderState& collider) {
  if (collider.settings.Match(*collider.collider)) return false;
  Detach(collider);
  Attach(collider, NearestBody(collider.collider->gameObject()));
  return true;
}

// Attaches without looking for a body above, so it suits only colliders that are to stay static.
void BodyAssembly::Remake(ColliderState& collider) {
  Detach(collider);
  Attach(collider, nullptr);
}

// Only flags the new body, so the collider is missing from its compound until `RebuildDirtyBodies`
// runs.
bool BodyAssembly::JoinBodyAbove(ColliderState& collider) {
  BodyState* owner = NearestBody(collider.collider->gameObject());
  if (!owner) return false;
  Detach(collider);
  Attach(collider, owner);
  return true;
}

void BodyAssembly::SettleNewColliders() {
  if (fresh_.empty()) return;
  bool changed = false;
  for (std::size_t slot : fresh_) {
    // A collider removed since it was added has left an empty slot here.
    if (ColliderState* collider = colliders_[slot].get()) changed |= Resettle(*collider);
  }
  fresh_.clear();
  if (changed) RebuildDirtyBodies();
}

void BodyAssembly::RebuildDirtyBodies() {
  for (auto& body : bodies_) {
    if (body->needsRebuild) RebuildBody(*body);
  }
}

// ---------------------------------------------------------------------------------------
// Bodies

void BodyAssembly::ObjectPose(const BodyState& body, Vector3& position, Quaternion& rotation) {
  // The rotation comes first because it turns the offset. With the centre of mass at (0, 0.5, 0),
  // no rotation and Bullet's body at height 2, the object is at 1.5.
  const btTransform& pose = body.rigid->getWorldTransform();
  rotation = FromBullet(pose.getRotation());
  position = FromBullet(pose.getOrigin()) - rotation * body.centerOfMass;
}

void BodyAssembly::RebuildBody(BodyState& body) {
  body.needsRebuild = false;
  if (body.inWorld) {
    // The body leaves the world before its children change, so Bullet drops the contact pairs
    // built on the old compound.
    dynamics_.removeRigidBody(body.rigid.get());
    body.inWorld = false;
  }
  btCompoundShape& compound = *body.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  for (std::size_t i = 0; i < body.solids.size(); ++i) {
    ColliderState& solid = *body.solids[i];
    // Child i is always solid i, which `UpdateMassProperties` and `BoundsOf` rely on. The old
    // centre of mass used here is corrected a moment later.
    solid.childIndex = static_cast<int>(i);
    compound.addChildShape(Shifted(solid.inBody, body.centerOfMass), solid.shape.get());
  }
  // One surface per Bullet body: the first solid collider's material speaks for all.
  if (!body.solids.empty()) {
    const PhysicMaterial& material = body.solids.front()->collider->material;
    body.rigid->setFriction(material.friction);
    body.rigid->setRestitution(material.bounciness);
  }
  // Mass comes before the flags because a mass of 0 marks the body static, and both before adding,
  // because Bullet then reads whether the body is static or kinematic.
  UpdateMassProperties(body);
  ApplyMotionFlags(body);
  dynamics_.addRigidBody(body.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body.inWorld = true;
  if (!body.gravity) body.rigid->setGravity(btVector3(0, 0, 0));
}

void BodyAssembly::UpdateMassProperties(BodyState& body) {
  Rigidbody& component = *body.component;
  const float mass = component.mass();

  // Shares of the mass follow the shapes' volumes.
  float volume = 0;
  Vector3 weighted;
  for (const ColliderState* solid : body.solids) {
    // The floor keeps the total above zero when the shapes have no volume, such as a flat mesh.
    const float share = std::max(solid->shape.volume, 1e-9f);
    volume += share;
    weighted += FromBullet(solid->inBody.getOrigin()) * share;
  }
  // A centre set explicitly wins. Otherwise volumes 3 and 1 at x = 0 and x = 4 put it at x = 1.
  if (!component.centerOfMassSet_) component.centerOfMass_ = volume > 0 ? weighted / volume : Vector3{};
  const Vector3 center = component.centerOfMass_;

  // Each shape's own inertia turned into the body's axes (diagonal kept), moved to the centre.
  btVector3 inertia(0, 0, 0);
  if (body.solids.empty()) {
    inertia = btVector3(1, 1, 1) * 0.1f * mass;
  }
  for (const ColliderState* solid : body.solids) {
    const float share = mass * std::max(solid->shape.volume, 1e-9f) / volume;
    btVector3 own;
    solid->shape.get()->calculateLocalInertia(share, own);
    const btMatrix3x3& turn = solid->inBody.getBasis();
    const btVector3 d = solid->inBody.getOrigin() - ToBullet(center);
    for (int axis = 0; axis < 3; ++axis) {
      const btVector3 row = turn.getRow(axis);
      // Squared row entries weigh the shape's own inertia: after a quarter turn about z, the
      // body's x takes the shape's y value.
      inertia[axis] += row.x() * row.x() * own.x() + row.y() * row.y() * own.y() + row.z() * row.z() * own.z();
      // The parallel axis theorem: a share of 2 kg at d = (3, 4, 0) adds 2 * (25 - 9) = 32 to x,
      // 18 to y and 50 to z.
      inertia[axis] += share * (d.length2() - d[axis] * d[axis]);
    }
  }

  // The object keeps its pose; Bullet's body moves to the new centre and keeps its motion.
  Vector3 position;
  Quaternion rotation;
  // Must run before `centerOfMass` changes, since Bullet's pose still refers to the old centre.
  ObjectPose(body, position, rotation);
  const Vector3 moved = rotation * (center - body.centerOfMass);
  // On a spinning body the new centre moves at a different speed from the old one, by the spin
  // crossed with the offset.
  body.rigid->setLinearVelocity(body.rigid->getLinearVelocity() +
                                body.rigid->getAngularVelocity().cross(ToBullet(moved)));
  body.centerOfMass = center;
  const btTransform pose = ToBullet(rotation, position + rotation * center);
  body.rigid->setWorldTransform(pose);
  body.rigid->setInterpolationWorldTransform(pose);
  btCompoundShape& compound = *body.compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    // Only the last child makes Bullet recompute the compound's box, so that work is done once.
    compound.updateChildTransform(i, Shifted(body.solids[i]->inBody, center), i + 1 == compound.getNumChildShapes());
  }

  if (component.isKinematic()) {
    // Bullet treats mass 0 as infinitely heavy, so contacts don't push a kinematic body.
    body.rigid->setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.rigid->setMassProps(mass, inertia);
  }
  body.rigid->updateInertiaTensor();
  // During a rebuild the body is outside the world and has no broadphase entry to update.
  if (body.inWorld) dynamics_.updateSingleAabb(body.rigid.get());
  PlaceTriggers(body);
}

void BodyAssembly::ApplyMotionFlags(BodyState& body) {
  Rigidbody& component = *body.component;
  btRigidBody& rigid = *body.rigid;
  const bool kinematic = component.isKinematic();
  if (kinematic != body.kinematic) {
    // Either way the body starts still: a kinematic body's speed comes from its moves.
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
  }
  body.kinematic = kinematic;
  int flags =
      rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    // Bullet marks a body of mass 0 as static; a kinematic one must not be, or it would
    // never get the speed of its moves.
    rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid.setCollisionFlags(flags);
    // Bullet's plain setter can't leave `DISABLE_DEACTIVATION`, so a body that was kinematic needs
    // the forced one. This also wakes the body.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0);
  }
  body.frozen = component.freezeRotation();
  rigid.setAngularFactor(body.frozen ? 0.0f : 1.0f);
  // The zero factor only blocks new spin; spin the body already has must be cleared.
  if (body.frozen) rigid.setAngularVelocity(btVector3(0, 0, 0));
}

void BodyAssembly::Refresh(BodyState& body) {
  if (body.kinematic != body.component->isKinematic()) {
    RebuildBody(body);  // back into Bullet, so its pairs are filtered again
    return;
  }
  // The shapes are unchanged, so the body can stay in the world with its compound.
  UpdateMassProperties(body);
  ApplyMotionFlags(body);
}

void BodyAssembly::PlaceTriggers(BodyState& body) {
  if (body.triggers.empty()) return;
  const btTransform& pose = body.rigid->getWorldTransform();
  for (ColliderState* trigger : body.triggers) {
    trigger->object->setWorldTransform(pose * Shifted(trigger->inBody, body.centerOfMass));
    // An object has a broadphase handle only while it is in the world, and the update needs one.
    if (trigger->object->getBroadphaseHandle()) dynamics_.updateSingleAabb(trigger->object.get());
  }
}

void BodyAssembly::WakeBodies() {
  for (auto& body : bodies_) {
    if (!body->kinematic) body->rigid->activate();
  }
}

// Static colliders and triggers are measured through their own object, solids through their place
// in the compound. A collider with no shape, or one still waiting for its body's rebuild, gives an
// empty box at the object's position.
Bounds BodyAssembly::BoundsOf(const ColliderState& collider) const {
  btVector3 low;
  btVector3 high;
  if (collider.object) {
    collider.shape.get()->getAabb(collider.object->getWorldTransform(), low, high);
  } else if (collider.body && collider.placed && collider.childIndex >= 0) {
    const BodyState& body = *collider.body;
    const btTransform pose = body.rigid->getWorldTransform() * body.compound->getChildTransform(collider.childIndex);
    collider.shape.get()->getAabb(pose, low, high);
  } else {
    return Bounds{collider.collider->transform().position(), Vector3{}};
  }
  return Bounds::FromMinMax(FromBullet(low), FromBullet(high));
}

}  // namespace platform
