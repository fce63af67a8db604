#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>
#include <vector>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Bounds.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/ColliderState.h"

namespace platform {

class Collider;
class GameObject;
class PhysicsScene;
class Rigidbody;
class WheelCollider;

/// Puts bodies, colliders and wheels together into Bullet's objects: which body each
/// collider belongs to, the body's compound of solid shapes, its mass and inertia, its
/// triggers riding along. Private to platform/physics/.
///
/// Records live in registration order and everything that loops over them does so in that
/// order, so two runs of the same scene make the same calls into Bullet. A removed
/// collider leaves an empty slot until the next step closes the gaps, so a course's
/// barriers come and go in time that grows with their number, not its square.
class BodyAssembly {
 public:
  BodyAssembly(PhysicsScene& scene, btDiscreteDynamicsWorld& dynamics);
  BodyAssembly(const BodyAssembly&) = delete;
  BodyAssembly& operator=(const BodyAssembly&) = delete;
  ~BodyAssembly();

  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);
  /// A body's mass, centre of mass, kinematic flag or frozen rotation changed.
  void Refresh(BodyState& body);

  const std::vector<std::unique_ptr<BodyState>>& bodies() const { return bodies_; }
  /// In registration order, with an empty slot for each collider removed since the last
  /// `CloseGaps`.
  const std::vector<std::unique_ptr<ColliderState>>& colliders() const { return colliders_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()) - gaps_; }

  /// Drops the empty slots of removed colliders.
  void CloseGaps();
  /// Picks up the fields of colliders added since the last step (set right after adding
  /// them), so a query made before that step sees them.
  void SettleNewColliders();
  /// Forgets which colliders are new: the step about to run looks at every collider.
  void ForgetNewColliders() { fresh_.clear(); }
  /// Re-makes a collider whose settings changed since it was built; true when it did.
  bool Resettle(ColliderState& collider);
  /// Makes a static collider again from its object, as after a change of scale.
  void Remake(ColliderState& collider);
  /// Hands a static collider to the body now above it, when one is; true when it did.
  bool JoinBodyAbove(ColliderState& collider);
  void RebuildDirtyBodies();
  void PlaceTriggers(BodyState& body);
  void WakeBodies();
  Bounds BoundsOf(const ColliderState& collider) const;
  /// The object's pose (its origin, not the centre of mass) as Bullet has it.
  static void ObjectPose(const BodyState& body, core::Vector3& position, core::Quaternion& rotation);

 private:
  struct Wheel {
    WheelCollider* wheel;
    BodyState* body;
  };

  BodyState* NearestBody(const GameObject& object) const;
  void Attach(ColliderState& collider, BodyState* body);
  void Detach(ColliderState& collider);
  void RehomeColliders();
  void RehomeWheels();
  /// Re-makes the compound from the body's solids and puts the body back into Bullet.
  void RebuildBody(BodyState& body);
  void UpdateMassProperties(BodyState& body);
  void ApplyMotionFlags(BodyState& body);

  PhysicsScene& scene_;
  btDiscreteDynamicsWorld& dynamics_;
  ColliderShapes shapes_;
  std::vector<std::unique_ptr<BodyState>> bodies_;         // registration order
  std::vector<std::unique_ptr<ColliderState>> colliders_;  // registration order, with gaps
  int gaps_ = 0;
  std::vector<Wheel> wheels_;       // registration order
  std::vector<std::size_t> fresh_;  // slots of colliders added since the last step
  int nextBodyId_ = 1;
  int nextColliderId_ = 1;
};

}  // namespace platform
