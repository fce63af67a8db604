#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

#include "core/Vector3.h"
#include "platform/Bounds.h"
#include "platform/Ref.h"
#include "platform/physics/BodyAssembly.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/ContactDelivery.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/ContactGatherer.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCaster.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/StepSync.h"

namespace platform {

class Collider;
class Component;
class Rigidbody;
class WheelCollider;

/// The physics world's workings on Bullet, behind `PhysicsWorld`: it owns Bullet's world
/// and runs the step through its parts (assembly of bodies, the sync before and after,
/// contacts, their delivery, queries). Private to platform/physics/.
///
/// While a step runs the world is locked: registrations wait, in order, for its end.
class PhysicsScene {
 public:
  /// Contact points further apart than this are near misses, not contact (m).
  static constexpr float kTouchDistance = ContactGatherer::kTouchDistance;

  explicit PhysicsScene(const PhysicsWorld& world);
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;
  ~PhysicsScene() = default;

  core::Vector3 gravity() const { return gravity_; }
  void SetGravity(const core::Vector3& gravity);
  bool locked() const { return locked_; }

  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);
  int bodyCount() const { return assembly_.bodyCount(); }
  int colliderCount() const { return assembly_.colliderCount(); }

  void Step(float seconds);
  void DispatchContacts();
  /// Picks up the fields of colliders added since the last step (set right after adding
  /// them), so a query made before that step sees them.
  void SettleNewColliders();

  bool Raycast(const core::Vector3& origin, const core::Vector3& direction, RaycastHit& hit, float maxDistance,
               const RaycastQuery& query, bool queriesHitTriggers) const {
    return rays_.Raycast(origin, direction, hit, maxDistance, query, queriesHitTriggers);
  }
  std::vector<RaycastHit> RaycastAll(const core::Vector3& origin, const core::Vector3& direction, float maxDistance,
                                     const RaycastQuery& query, bool queriesHitTriggers) const {
    return rays_.RaycastAll(origin, direction, maxDistance, query, queriesHitTriggers);
  }

  /// A body's mass, centre of mass, kinematic flag or frozen rotation changed: applied now,
  /// or at the end of the step when the world is locked.
  void RefreshBody(BodyState& body);
  Bounds BoundsOf(const ColliderState& collider) const { return assembly_.BoundsOf(collider); }

 private:
  struct Change {
    enum class Kind { AddBody, RemoveBody, AddCollider, RemoveCollider, AddWheel, RemoveWheel, RefreshBody };
    Kind kind;
    Component* component;
    Ref<Component> handle;
  };

  bool Defer(Change::Kind kind, Component& component, const char* what);
  void ApplyDeferred();
  void RemoveNow(Collider& collider);

  /// Bullet's own pools, sized for a course rather than its default of 4096 each (4 MB,
  /// every page touched when the pool is laid out). Past a pool's size Bullet allocates
  /// each contact on its own, so a crowded scene still collides.
  static btDefaultCollisionConstructionInfo PoolSizes();

  core::Vector3 gravity_{0, -9.81f, 0};
  btDefaultCollisionConfiguration configuration_{PoolSizes()};
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  PairFilter filter_;

  BodyAssembly assembly_{*this, dynamics_};
  StepSync sync_;
  ContactGatherer contacts_{dispatcher_};
  ContactDelivery delivery_;
  RayCaster rays_{broadphase_};

  bool locked_ = false;
  long long step_ = 0;
  std::vector<Change> deferred_;
  std::vector<ContactEvent> dispatching_;
};

}  // namespace platform
