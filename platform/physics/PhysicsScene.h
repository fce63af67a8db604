#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Vector3.h"
#include "platform/Bounds.h"
#include "platform/Ref.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

class btPersistentManifold;

namespace platform {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class WheelCollider;

/// The physics world's workings on Bullet, behind `PhysicsWorld`. Private to
/// platform/physics/.
///
/// Records live in registration order and everything that loops over them does so in that
/// order, so two runs of the same scene make the same calls into Bullet and end on
/// bit-identical poses.
class PhysicsScene {
 public:
  /// Contact points further apart than this are near misses, not contact (m).
  static constexpr float kTouchDistance = 0.01f;

  explicit PhysicsScene(const PhysicsWorld& world);
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;
  ~PhysicsScene();

  core::Vector3 gravity() const { return gravity_; }
  void SetGravity(const core::Vector3& gravity);
  bool locked() const { return locked_; }

  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

  void Step(float seconds);
  void DispatchContacts();
  /// Picks up the fields of colliders added since the last step (set right after adding
  /// them), so a query made before that step sees them.
  void SettleNewColliders();

  bool Raycast(const core::Vector3& origin, const core::Vector3& direction, RaycastHit& hit, float maxDistance,
               const RaycastQuery& query, bool queriesHitTriggers) const;
  std::vector<RaycastHit> RaycastAll(const core::Vector3& origin, const core::Vector3& direction, float maxDistance,
                                     const RaycastQuery& query, bool queriesHitTriggers) const;

  /// A body's mass, centre of mass, kinematic flag or frozen rotation changed: applied now,
  /// or at the end of the step when the world is locked.
  void RefreshBody(BodyState& body);
  Bounds BoundsOf(const ColliderState& collider) const;
  /// The object's pose (its origin, not the centre of mass) as Bullet has it.
  static void ObjectPose(const BodyState& body, core::Vector3& position, core::Quaternion& rotation);

 private:
  struct Change {
    enum class Kind { AddBody, RemoveBody, AddCollider, RemoveCollider, AddWheel, RemoveWheel, RefreshBody };
    Kind kind;
    Component* component;
    Ref<Component> handle;
  };
  struct ContactEvent {
    std::uint64_t key = 0;
    Ref<Collider> first;  // the lower id
    Ref<Collider> second;
    bool trigger = false;
    core::Vector3 relativeVelocity;    // first's minus second's
    core::Vector3 impulse;             // on first
    std::vector<ContactPoint> points;  // as first sees them
  };
  /// Our say over which pairs Bullet looks at: nothing between two static colliders or
  /// within one body, and nothing between two colliders that cannot move unless a trigger
  /// is involved.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override;
  };
  struct Wheel {
    WheelCollider* wheel;
    BodyState* body;
  };

  bool Defer(Change::Kind kind, Component& component, const char* what);
  void ApplyDeferred();
  void AddNow(Rigidbody& body);
  void RemoveNow(Rigidbody& body);
  void AddNow(Collider& collider);
  void RemoveNow(Collider& collider);
  void AddNow(WheelCollider& wheel);
  void RemoveNow(WheelCollider& wheel);
  void RefreshNow(BodyState& body);

  BodyState* NearestBody(const GameObject& object) const;
  void Attach(ColliderState& collider, BodyState* body);
  void Detach(ColliderState& collider);
  void RehomeColliders();
  void RebuildDirtyBodies();
  /// Re-makes a collider whose settings changed since it was built; true when it did.
  bool Resettle(ColliderState& collider);
  void RehomeWheels();
  /// Re-makes the compound from the body's solids and puts the body back into Bullet.
  void RebuildBody(BodyState& body);
  void UpdateMassProperties(BodyState& body);
  void ApplyMotionFlags(BodyState& body);
  void PlaceTriggers(BodyState& body);
  void WakeBodies();

  void SyncFromTransforms();
  void RunWheels(float seconds);
  void ApplyForces();
  void WriteBack();
  void GatherContacts();
  ColliderState* ColliderOf(const btCollisionObject* object, int childIndex) const;
  void NoteContact(ContactEvent& event, const btPersistentManifold& manifold, const btManifoldPoint& point,
                   bool firstIsBody0);
  static void Deliver(Collider& own, const Collision* collision, Collider* triggerOther);

  const PhysicsWorld& world_;
  core::Vector3 gravity_{0, -9.81f, 0};
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  // Queries are reads, but the broadphase's ray walk keeps a scratch stack of its own.
  mutable btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  PairFilter filter_;
  ColliderShapes shapes_;

  std::vector<std::unique_ptr<BodyState>> bodies_;         // registration order
  std::vector<std::unique_ptr<ColliderState>> colliders_;  // registration order
  std::vector<Wheel> wheels_;                              // registration order
  std::vector<ColliderState*> fresh_;                      // added since the last step
  int nextBodyId_ = 1;
  int nextColliderId_ = 1;

  bool locked_ = false;
  long long step_ = 0;
  std::vector<Change> deferred_;
  ContactTracker tracker_;
  std::vector<ContactEvent> events_;
  std::vector<ContactEvent> dispatching_;
};

}  // namespace platform
