#include "platform/physics/PhysicsScene.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionTags.h"
#include "platform/physics/RayQuery.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelSimulation.h"

namespace platform {
namespace {

using core::Quaternion;
using core::Vector3;

// Rays are clipped to this length (m): "no limit" must still give Bullet two end points.
constexpr float kMaxRayLength = 1e5f;
// Bodies fall asleep when slower than these for Bullet's two seconds (m/s, radians/s).
// Bullet's own defaults (0.8 and 1.0) would freeze a car creeping into its parking spot.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

btTransform PoseOf(const Transform& transform) { return ToBullet(transform.rotation(), transform.position()); }

// A shape's pose in the compound: its pose in the body's frame, moved so that the centre of
// mass is the compound's origin.
btTransform Shifted(const btTransform& inBody, const Vector3& centerOfMass) {
  btTransform shifted = inBody;
  shifted.setOrigin(inBody.getOrigin() - ToBullet(centerOfMass));
  return shifted;
}

// Bullet's damping keeps (1 - d)^dt of the velocity per step; this d makes our drag an
// exponential decay rate: velocity falls as exp(-drag * t).
btScalar DampingOf(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }

template <class T>
void InsertById(std::vector<T*>& list, T* item) {
  list.insert(std::upper_bound(list.begin(), list.end(), item, [](const T* a, const T* b) { return a->id < b->id; }),
              item);
}

template <class T>
void EraseItem(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The collision callbacks are protected members of Component; naming them through a class
// derived from it is what C++ allows, and the world is their only caller besides the engine.
struct CallbackAccess : Component {
  static void CollisionEnter(Component& component, const Collision& collision) {
    (component.*(&CallbackAccess::OnCollisionEnter))(collision);
  }
  static void TriggerEnter(Component& component, Collider& other) {
    (component.*(&CallbackAccess::OnTriggerEnter))(other);
  }
};

void DeliverTo(GameObject& object, const Collision* collision, Collider* triggerOther) {
  if (object.IsDestroying() || !object.activeInHierarchy()) return;
  // Handles first: a callback may add components to this very object.
  std::vector<Ref<Component>> components;
  components.reserve(object.components().size());
  for (const auto& component : object.components()) components.emplace_back(component.get());
  for (const Ref<Component>& handle : components) {
    Component* component = handle.get();
    if (!component || !component->isActiveAndEnabled()) continue;
    if (collision) {
      CallbackAccess::CollisionEnter(*component, *collision);
    } else {
      CallbackAccess::TriggerEnter(*component, *triggerOther);
    }
  }
}

RaycastHit MakeHit(const RayQuery::Hit& found, const btVector3& from, const btVector3& to, float length) {
  RaycastHit hit;
  hit.collider = found.collider->collider;
  hit.rigidbody = found.collider->body ? found.collider->body->component : nullptr;
  hit.point = FromBullet(from.lerp(to, found.fraction));
  hit.distance = found.fraction * length;
  hit.normal = FromBullet(found.normal);
  return hit;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The world

PhysicsScene::PhysicsScene(const PhysicsWorld& world) : world_(world) {
  dynamics_.setGravity(ToBullet(gravity_));
  dynamics_.getPairCache()->setOverlapFilterCallback(&filter_);
  // Static colliders only move when game code moves them, and then we refresh their box.
  dynamics_.setForceUpdateAllAabbs(false);
}

PhysicsScene::~PhysicsScene() {
  for (auto& collider : colliders_) {
    if (collider->object) dynamics_.removeCollisionObject(collider->object.get());
    collider->collider->state_ = nullptr;
  }
  for (auto& body : bodies_) {
    if (body->inWorld) dynamics_.removeRigidBody(body->rigid.get());
    body->component->state_ = nullptr;
  }
}

void PhysicsScene::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  dynamics_.setGravity(ToBullet(gravity));
  // Bullet skips sleeping bodies when it hands out a new gravity; we do not.
  for (auto& body : bodies_) {
    body->rigid->setGravity(body->gravity ? ToBullet(gravity) : btVector3(0, 0, 0));
  }
  WakeBodies();
}

bool PhysicsScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const {
  struct Side {
    const BodyState* body = nullptr;
    bool trigger = false;
    bool empty = false;  // a body without solid colliders touches nothing
  };
  auto sideOf = [](const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Side side;
    if (const BodyState* body = BodyOf(object)) {
      side.body = body;
      side.empty = body->solids.empty();
    } else if (const ColliderState* collider = OwnColliderOf(object)) {
      side.body = collider->body;
      side.trigger = collider->trigger;
    }
    return side;
  };
  const Side a = sideOf(first);
  const Side b = sideOf(second);
  if (!a.body && !b.body) return false;
  if (a.body == b.body || a.empty || b.empty) return false;
  const bool aMoves = a.body && !a.body->kinematic;
  const bool bMoves = b.body && !b.body->kinematic;
  return aMoves || bMoves || a.trigger || b.trigger;
}

// ---------------------------------------------------------------------------------------
// Registration

bool PhysicsScene::Defer(Change::Kind kind, Component& component, const char* what) {
  if (!locked_) return false;
  Log::Info(std::string("[Physics] ") + what + " on '" + component.gameObject().name() +
            "' while the world steps; it takes effect when the step ends");
  deferred_.push_back(Change{kind, &component, Ref<Component>(component)});
  return true;
}

void PhysicsScene::ApplyDeferred() {
  if (deferred_.empty()) return;
  std::vector<Change> changes;
  changes.swap(deferred_);
  for (const Change& change : changes) {
    if (!change.handle) continue;
    switch (change.kind) {
      case Change::Kind::AddBody:
        AddNow(static_cast<Rigidbody&>(*change.component));
        break;
      case Change::Kind::RemoveBody:
        RemoveNow(static_cast<Rigidbody&>(*change.component));
        break;
      case Change::Kind::AddCollider:
        AddNow(static_cast<Collider&>(*change.component));
        break;
      case Change::Kind::RemoveCollider:
        RemoveNow(static_cast<Collider&>(*change.component));
        break;
      case Change::Kind::AddWheel:
        AddNow(static_cast<WheelCollider&>(*change.component));
        break;
      case Change::Kind::RemoveWheel:
        RemoveNow(static_cast<WheelCollider&>(*change.component));
        break;
      case Change::Kind::RefreshBody:
        if (BodyState* body = static_cast<Rigidbody&>(*change.component).state_) RefreshNow(*body);
        break;
    }
  }
}

void PhysicsScene::Add(Rigidbody& body) {
  if (!Defer(Change::Kind::AddBody, body, "a rigid body was added")) AddNow(body);
}
void PhysicsScene::Remove(Rigidbody& body) {
  if (!Defer(Change::Kind::RemoveBody, body, "a rigid body was removed")) RemoveNow(body);
}
void PhysicsScene::Add(Collider& collider) {
  if (!Defer(Change::Kind::AddCollider, collider, "a collider was added")) AddNow(collider);
}
void PhysicsScene::Remove(Collider& collider) {
  if (!Defer(Change::Kind::RemoveCollider, collider, "a collider was removed")) RemoveNow(collider);
}
void PhysicsScene::Add(WheelCollider& wheel) {
  if (!Defer(Change::Kind::AddWheel, wheel, "a wheel was added")) AddNow(wheel);
}
void PhysicsScene::Remove(WheelCollider& wheel) {
  if (!Defer(Change::Kind::RemoveWheel, wheel, "a wheel was removed")) RemoveNow(wheel);
}

void PhysicsScene::RefreshBody(BodyState& body) {
  if (locked_) {
    // Quietly: the wheel model may well pin a centre of mass from inside the step.
    deferred_.push_back(Change{Change::Kind::RefreshBody, body.component, Ref<Component>(body.component)});
    return;
  }
  RefreshNow(body);
}

BodyState* PhysicsScene::NearestBody(const GameObject& object) const {
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    for (const auto& component : at->gameObject().components()) {
      if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->state_) return body->state_;
    }
  }
  return nullptr;
}

void PhysicsScene::AddNow(Rigidbody& component) {
  if (component.state_) return;
  auto body = std::make_unique<BodyState>();
  body->component = &component;
  body->scene = this;
  body->id = nextBodyId_++;
  body->compound = std::make_unique<btCompoundShape>(false);
  const float mass = component.mass();
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->compound.get(), btVector3(1, 1, 1) * 0.1f * mass);
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  body->rigid = std::make_unique<btRigidBody>(info);
  body->rigid->setUserPointer(body.get());
  body->rigid->setUserIndex(kBodyTag);

  const Transform& frame = component.transform();
  body->position = body->previousPosition = frame.position();
  body->rotation = body->previousRotation = frame.rotation();
  body->rigid->setWorldTransform(ToBullet(body->rotation, body->position));
  body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
  body->rigid->setLinearVelocity(ToBullet(component.velocity_));
  body->rigid->setAngularVelocity(ToBullet(component.angularVelocity_));
  body->watch.Capture(frame);
  body->gravity = component.useGravity;
  if (!body->gravity) {
    body->rigid->setFlags(body->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->rigid->setGravity(btVector3(0, 0, 0));
  }

  BodyState& added = *body;
  component.state_ = body.get();
  bodies_.push_back(std::move(body));
  added.needsRebuild = true;
  RehomeColliders();
  RehomeWheels();
}

void PhysicsScene::RemoveNow(Rigidbody& component) {
  BodyState* body = component.state_;
  if (!body) return;
  for (auto& collider : colliders_) {
    if (collider->body == body) Detach(*collider);
  }
  if (body->inWorld) dynamics_.removeRigidBody(body->rigid.get());
  component.state_ = nullptr;
  component.velocity_ = Vector3{};
  component.angularVelocity_ = Vector3{};
  std::erase_if(bodies_, [body](const auto& owned) { return owned.get() == body; });
  RehomeColliders();
  RehomeWheels();
}

void PhysicsScene::AddNow(Collider& component) {
  if (component.state_) return;
  auto collider = std::make_unique<ColliderState>();
  collider->collider = &component;
  collider->scene = this;
  collider->id = nextColliderId_++;
  collider->kind = ColliderShapes::KindOf(component);
  component.state_ = collider.get();
  fresh_.push_back(collider.get());
  ColliderState& added = *collider;
  colliders_.push_back(std::move(collider));
  Attach(added, NearestBody(component.gameObject()));
  RehomeColliders();
}

void PhysicsScene::RemoveNow(Collider& component) {
  ColliderState* collider = component.state_;
  if (!collider) return;
  const bool wasStatic = !collider->body && collider->placed;
  Detach(*collider);
  tracker_.Forget(collider->id);
  EraseItem(fresh_, collider);
  component.state_ = nullptr;
  std::erase_if(colliders_, [collider](const auto& owned) { return owned.get() == collider; });
  RehomeColliders();
  // Whatever rested on it must notice it is gone.
  if (wasStatic) WakeBodies();
}

void PhysicsScene::AddNow(WheelCollider& wheel) {
  if (std::any_of(wheels_.begin(), wheels_.end(), [&](const Wheel& w) { return w.wheel == &wheel; })) return;
  wheels_.push_back(Wheel{&wheel, nullptr});
  RehomeWheels();
}

void PhysicsScene::RemoveNow(WheelCollider& wheel) {
  std::erase_if(wheels_, [&](const Wheel& w) { return w.wheel == &wheel; });
  RehomeWheels();
}

void PhysicsScene::RehomeColliders() {
  for (auto& collider : colliders_) {
    BodyState* owner = NearestBody(collider->collider->gameObject());
    if (collider->homed && owner == collider->body) continue;
    Detach(*collider);
    Attach(*collider, owner);
  }
  RebuildDirtyBodies();
}

void PhysicsScene::RehomeWheels() {
  for (auto& body : bodies_) body->wheels.clear();
  for (Wheel& wheel : wheels_) {
    wheel.body = NearestBody(wheel.wheel->gameObject());
    if (wheel.body) wheel.body->wheels.push_back(wheel.wheel);
  }
}

void PhysicsScene::Attach(ColliderState& collider, BodyState* body) {
  Collider& component = *collider.collider;
  collider.body = body;
  collider.settings = ColliderShapes::SettingsOf(component, collider.kind);
  collider.trigger = collider.settings.trigger;
  collider.scale = component.transform().lossyScale();
  collider.shape = shapes_.Build(component, body != nullptr);
  collider.childIndex = -1;
  collider.homed = true;
  if (!collider.shape.get()) return;  // nothing to collide with; logged by the builder

  const Transform& frame = component.transform();
  const btTransform shapePose = PoseOf(frame) * collider.shape.offset;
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
    collider.inBody = PoseOf(body->component->transform()).inverse() * shapePose;
    if (collider.trigger) {
      // A trigger on a body rides along with it and must never doze off.
      collider.object->forceActivationState(DISABLE_DEACTIVATION);
      dynamics_.addCollisionObject(collider.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
      InsertById(body->triggers, &collider);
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
    WakeBodies();
  }
  collider.placed = true;
}

void PhysicsScene::Detach(ColliderState& collider) {
  BodyState* body = collider.body;
  if (collider.object) {
    dynamics_.removeCollisionObject(collider.object.get());
    collider.object.reset();
  }
  if (body && collider.placed) {
    if (collider.trigger) {
      EraseItem(body->triggers, &collider);
    } else {
      // Out of Bullet at once, so the compound never points at a shape that is gone.
      if (body->inWorld) {
        dynamics_.removeRigidBody(body->rigid.get());
        body->inWorld = false;
      }
      while (body->compound->getNumChildShapes() > 0) {
        body->compound->removeChildShapeByIndex(body->compound->getNumChildShapes() - 1);
      }
      EraseItem(body->solids, &collider);
      body->needsRebuild = true;
    }
  }
  collider.shape = ColliderShape{};
  collider.body = nullptr;
  collider.childIndex = -1;
  collider.homed = false;
  collider.placed = false;
}

// ---------------------------------------------------------------------------------------
// Bodies

void PhysicsScene::ObjectPose(const BodyState& body, Vector3& position, Quaternion& rotation) {
  const btTransform& pose = body.rigid->getWorldTransform();
  rotation = FromBullet(pose.getRotation());
  position = FromBullet(pose.getOrigin()) - rotation * body.centerOfMass;
}

void PhysicsScene::RebuildBody(BodyState& body) {
  body.needsRebuild = false;
  if (body.inWorld) {
    dynamics_.removeRigidBody(body.rigid.get());
    body.inWorld = false;
  }
  btCompoundShape& compound = *body.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  for (std::size_t i = 0; i < body.solids.size(); ++i) {
    ColliderState& solid = *body.solids[i];
    solid.childIndex = static_cast<int>(i);
    compound.addChildShape(Shifted(solid.inBody, body.centerOfMass), solid.shape.get());
  }
  // One surface per Bullet body: the first solid collider's material speaks for all.
  if (!body.solids.empty()) {
    const PhysicMaterial& material = body.solids.front()->collider->material;
    body.rigid->setFriction(material.friction);
    body.rigid->setRestitution(material.bounciness);
  }
  UpdateMassProperties(body);
  ApplyMotionFlags(body);
  dynamics_.addRigidBody(body.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body.inWorld = true;
  if (!body.gravity) body.rigid->setGravity(btVector3(0, 0, 0));
}

void PhysicsScene::UpdateMassProperties(BodyState& body) {
  Rigidbody& component = *body.component;
  const float mass = component.mass();

  // Shares of the mass follow the shapes' volumes.
  float volume = 0;
  Vector3 weighted;
  for (const ColliderState* solid : body.solids) {
    const float share = std::max(solid->shape.volume, 1e-9f);
    volume += share;
    weighted += FromBullet(solid->inBody.getOrigin()) * share;
  }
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
      inertia[axis] += row.x() * row.x() * own.x() + row.y() * row.y() * own.y() + row.z() * row.z() * own.z();
      inertia[axis] += share * (d.length2() - d[axis] * d[axis]);
    }
  }

  // The object keeps its pose; Bullet's body moves to the new centre and keeps its motion.
  Vector3 position;
  Quaternion rotation;
  ObjectPose(body, position, rotation);
  const Vector3 moved = rotation * (center - body.centerOfMass);
  body.rigid->setLinearVelocity(body.rigid->getLinearVelocity() +
                                body.rigid->getAngularVelocity().cross(ToBullet(moved)));
  body.centerOfMass = center;
  const btTransform pose = ToBullet(rotation, position + rotation * center);
  body.rigid->setWorldTransform(pose);
  body.rigid->setInterpolationWorldTransform(pose);
  btCompoundShape& compound = *body.compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    compound.updateChildTransform(i, Shifted(body.solids[i]->inBody, center), i + 1 == compound.getNumChildShapes());
  }

  if (component.isKinematic()) {
    body.rigid->setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.rigid->setMassProps(mass, inertia);
  }
  body.rigid->updateInertiaTensor();
  if (body.inWorld) dynamics_.updateSingleAabb(body.rigid.get());
  PlaceTriggers(body);
}

void PhysicsScene::ApplyMotionFlags(BodyState& body) {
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
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0);
  }
  body.frozen = component.freezeRotation();
  rigid.setAngularFactor(body.frozen ? 0.0f : 1.0f);
  if (body.frozen) rigid.setAngularVelocity(btVector3(0, 0, 0));
}

void PhysicsScene::RefreshNow(BodyState& body) {
  if (body.kinematic != body.component->isKinematic()) {
    RebuildBody(body);  // back into Bullet, so its pairs are filtered again
    return;
  }
  UpdateMassProperties(body);
  ApplyMotionFlags(body);
}

void PhysicsScene::PlaceTriggers(BodyState& body) {
  if (body.triggers.empty()) return;
  const btTransform& pose = body.rigid->getWorldTransform();
  for (ColliderState* trigger : body.triggers) {
    trigger->object->setWorldTransform(pose * Shifted(trigger->inBody, body.centerOfMass));
    if (trigger->object->getBroadphaseHandle()) dynamics_.updateSingleAabb(trigger->object.get());
  }
}

void PhysicsScene::WakeBodies() {
  for (auto& body : bodies_) {
    if (!body->kinematic) body->rigid->activate();
  }
}

Bounds PhysicsScene::BoundsOf(const ColliderState& collider) const {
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

// ---------------------------------------------------------------------------------------
// The step

void PhysicsScene::Step(float seconds) {
  if (!(seconds > 0)) return;
  ++step_;
  SyncFromTransforms();
  locked_ = true;
  RunWheels(seconds);
  ApplyForces();
  // Exactly one internal step: the engine's clock already cut time into fixed steps.
  dynamics_.stepSimulation(seconds, 0, seconds);
  WriteBack();
  GatherContacts();
  locked_ = false;
  ApplyDeferred();
}

bool PhysicsScene::Resettle(ColliderState& collider) {
  if (collider.settings.Match(*collider.collider)) return false;
  Detach(collider);
  Attach(collider, NearestBody(collider.collider->gameObject()));
  return true;
}

void PhysicsScene::SettleNewColliders() {
  if (locked_ || fresh_.empty()) return;
  bool changed = false;
  for (ColliderState* collider : fresh_) changed |= Resettle(*collider);
  fresh_.clear();
  if (changed) RebuildDirtyBodies();
}

void PhysicsScene::RebuildDirtyBodies() {
  for (auto& body : bodies_) {
    if (body->needsRebuild) RebuildBody(*body);
  }
}

void PhysicsScene::SyncFromTransforms() {
  // Colliders first: a body rebuilt for a changed collider then teleports like any other.
  fresh_.clear();
  bool staticMoved = false;
  bool changed = false;
  for (auto& owned : colliders_) {
    ColliderState& collider = *owned;
    if (Resettle(collider)) {
      changed = true;
      continue;
    }
    if (collider.body || !collider.object) continue;
    const Transform& frame = collider.collider->transform();
    if (!collider.watch.Changed(frame)) continue;
    staticMoved = true;
    if (frame.lossyScale() != collider.scale) {
      Detach(collider);
      Attach(collider, nullptr);
      continue;
    }
    collider.object->setWorldTransform(PoseOf(frame) * collider.shape.offset);
    dynamics_.updateSingleAabb(collider.object.get());
    collider.watch.Capture(frame);
  }
  if (changed) RebuildDirtyBodies();
  if (staticMoved) WakeBodies();

  for (auto& owned : bodies_) {
    BodyState& body = *owned;
    body.previousPosition = body.position;
    body.previousRotation = body.rotation;
    Rigidbody& component = *body.component;
    const Transform& frame = component.transform();
    if (body.watch.Changed(frame)) {
      const Vector3 position = frame.position();
      const Quaternion rotation = frame.rotation();
      const btTransform pose = ToBullet(rotation, position + rotation * body.centerOfMass);
      body.rigid->setWorldTransform(pose);
      if (!body.kinematic) {
        // A teleport: no sweep from the old place, and no drawing in between.
        body.rigid->setInterpolationWorldTransform(pose);
        body.rigid->activate(true);
        body.previousPosition = position;
        body.previousRotation = rotation;
      }
      body.position = position;
      body.rotation = rotation;
      body.watch.Capture(frame);
      if (body.inWorld) dynamics_.updateSingleAabb(body.rigid.get());
      PlaceTriggers(body);
    }
    if (body.kinematic) continue;
    if (component.drag != body.drag || component.angularDrag != body.angularDrag) {
      body.drag = component.drag;
      body.angularDrag = component.angularDrag;
      body.rigid->setDamping(DampingOf(body.drag), DampingOf(body.angularDrag));
    }
    if (component.useGravity != body.gravity) {
      body.gravity = component.useGravity;
      const int flags = body.rigid->getFlags();
      body.rigid->setFlags(body.gravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
      body.rigid->setGravity(body.gravity ? ToBullet(gravity_) : btVector3(0, 0, 0));
      body.rigid->activate();
    }
  }
}

void PhysicsScene::RunWheels(float seconds) {
  for (auto& body : bodies_) {
    if (body->wheels.empty()) continue;
    WheelSimulation::UpdateSprungMasses(*body->component, body->wheels);
    for (WheelCollider* wheel : body->wheels) WheelSimulation::Step(*wheel, world_, seconds);
  }
}

void PhysicsScene::ApplyForces() {
  for (auto& body : bodies_) {
    btRigidBody& rigid = *body->rigid;
    if (!body->kinematic && !(body->force.isZero() && body->torque.isZero())) {
      rigid.applyCentralForce(body->force);
      rigid.applyTorque(body->torque);
      rigid.activate();
    }
    body->force.setZero();
    body->torque.setZero();
    body->stepLinearVelocity = rigid.getLinearVelocity();
    body->stepAngularVelocity = rigid.getAngularVelocity();
  }
}

void PhysicsScene::WriteBack() {
  for (auto& owned : bodies_) {
    BodyState& body = *owned;
    body.rigid->clearForces();
    if (body.kinematic || !body.rigid->isActive()) continue;
    Vector3 position;
    Quaternion rotation;
    ObjectPose(body, position, rotation);
    Transform& frame = body.component->transform();
    frame.SetPositionAndRotation(position, rotation);
    body.position = position;
    body.rotation = rotation;
    body.watch.Capture(frame);
    // Queries between steps see the body where it is now, not where the step began.
    if (body.inWorld) dynamics_.updateSingleAabb(body.rigid.get());
    PlaceTriggers(body);
  }
}

ColliderState* PhysicsScene::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (ColliderState* own = OwnColliderOf(object)) return own;
  const BodyState* body = BodyOf(object);
  if (!body || body->solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size())) return body->solids[childIndex];
  return body->solids.size() == 1 ? body->solids.front() : nullptr;
}

void PhysicsScene::GatherContacts() {
  const std::size_t firstNew = events_.size();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      if (point.getDistance() > kTouchDistance) continue;
      ColliderState* a = ColliderOf(manifold.getBody0(), point.m_index0);
      ColliderState* b = ColliderOf(manifold.getBody1(), point.m_index1);
      if (!a || !b || a == b) continue;
      ContactTracker::Pair& pair = tracker_.Touch(a->id, b->id, step_);
      if (pair.beganAt != step_) continue;  // an old contact: nothing to tell
      if (pair.event < 0) {
        pair.event = static_cast<int>(events_.size());
        ContactEvent& event = events_.emplace_back();
        const bool aFirst = a->id < b->id;
        event.key = pair.key;
        event.first = Ref<Collider>(aFirst ? a->collider : b->collider);
        event.second = Ref<Collider>(aFirst ? b->collider : a->collider);
        event.trigger = a->trigger || b->trigger;
      }
      NoteContact(events_[pair.event], manifold, point, a->id < b->id);
    }
  }
  tracker_.Age(step_);
  std::sort(events_.begin() + static_cast<std::ptrdiff_t>(firstNew), events_.end(),
            [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
}

void PhysicsScene::NoteContact(ContactEvent& event, const btPersistentManifold& manifold, const btManifoldPoint& point,
                               bool firstIsBody0) {
  // Bullet's normal points from body 1 toward body 0; ours from the second toward the first.
  const btVector3 normal = firstIsBody0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
  const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
  event.points.push_back(ContactPoint{FromBullet(where), FromBullet(normal), point.getDistance()});
  event.impulse += FromBullet(normal * point.getAppliedImpulse());
  if (event.points.size() > 1) return;
  auto velocityAt = [&](const btCollisionObject* object) {
    const BodyState* body = BodyOf(object);
    if (!body) {
      const ColliderState* collider = OwnColliderOf(object);
      body = collider ? collider->body : nullptr;
    }
    if (!body) return btVector3(0, 0, 0);
    const btVector3 arm = where - body->rigid->getCenterOfMassPosition();
    return body->stepLinearVelocity + body->stepAngularVelocity.cross(arm);
  };
  const btVector3 first = velocityAt(firstIsBody0 ? manifold.getBody0() : manifold.getBody1());
  const btVector3 second = velocityAt(firstIsBody0 ? manifold.getBody1() : manifold.getBody0());
  event.relativeVelocity = FromBullet(first - second);
}

// ---------------------------------------------------------------------------------------
// Contacts to components

void PhysicsScene::Deliver(Collider& own, const Collision* collision, Collider* triggerOther) {
  GameObject& object = own.gameObject();
  Rigidbody* body = own.attachedRigidbody();
  DeliverTo(object, collision, triggerOther);
  if (body && &body->gameObject() != &object) DeliverTo(body->gameObject(), collision, triggerOther);
}

void PhysicsScene::DispatchContacts() {
  if (events_.empty()) return;
  dispatching_.swap(events_);
  for (ContactEvent& event : dispatching_) {
    Collider* first = event.first.get();
    Collider* second = event.second.get();
    // A collider switched off by an earlier callback of this batch has nothing more to say.
    if (!first || !second || !first->state() || !second->state()) continue;
    if (event.trigger) {
      Deliver(*first, nullptr, second);
      Deliver(*second, nullptr, first);
      continue;
    }
    Collision seenByFirst;
    seenByFirst.collider = second;
    seenByFirst.rigidbody = second->attachedRigidbody();
    seenByFirst.thisCollider = first;
    seenByFirst.relativeVelocity = event.relativeVelocity;
    seenByFirst.impulse = event.impulse;
    seenByFirst.contacts = event.points;
    Collision seenBySecond;
    seenBySecond.collider = first;
    seenBySecond.rigidbody = first->attachedRigidbody();
    seenBySecond.thisCollider = second;
    seenBySecond.relativeVelocity = -event.relativeVelocity;
    seenBySecond.impulse = -event.impulse;
    seenBySecond.contacts = std::move(event.points);
    for (ContactPoint& point : seenBySecond.contacts) point.normal = -point.normal;
    Deliver(*first, &seenByFirst, nullptr);
    Deliver(*second, &seenBySecond, nullptr);
  }
  dispatching_.clear();
}

// ---------------------------------------------------------------------------------------
// Queries

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           const RaycastQuery& query, bool queriesHitTriggers) const {
  const Vector3 unit = direction.normalized();
  if (unit == Vector3{} || !(maxDistance > 0)) return false;
  const float length = std::min(maxDistance, kMaxRayLength);
  const bool triggers = query.triggers == QueryTriggerInteraction::UseGlobal
                            ? queriesHitTriggers
                            : query.triggers == QueryTriggerInteraction::Collide;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * length);
  RayQuery ray(from, to, query, triggers, false);
  ray.Run(broadphase_);
  if (!ray.nearest()) return false;
  hit = MakeHit(*ray.nearest(), from, to, length);
  return true;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 const RaycastQuery& query, bool queriesHitTriggers) const {
  std::vector<RaycastHit> hits;
  const Vector3 unit = direction.normalized();
  if (unit == Vector3{} || !(maxDistance > 0)) return hits;
  const float length = std::min(maxDistance, kMaxRayLength);
  const bool triggers = query.triggers == QueryTriggerInteraction::UseGlobal
                            ? queriesHitTriggers
                            : query.triggers == QueryTriggerInteraction::Collide;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * length);
  RayQuery ray(from, to, query, triggers, true);
  ray.Run(broadphase_);
  std::vector<RayQuery::Hit>& found = ray.all();
  std::sort(found.begin(), found.end(), [](const RayQuery::Hit& a, const RayQuery::Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
  });
  hits.reserve(found.size());
  for (const RayQuery::Hit& each : found) hits.push_back(MakeHit(each, from, to, length));
  return hits;
}

}  // namespace platform
