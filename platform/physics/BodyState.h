#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/physics/TransformWatch.h"

namespace platform {

class PhysicsScene;
class Rigidbody;
class WheelCollider;
struct ColliderState;

/// The physics world's record of a live rigid body.
///
/// Bullet's body sits at the centre of mass; its compound shape holds the solid colliders
/// shifted by minus the centre of mass, so the object's transform stays at the object's
/// own origin.
struct BodyState {
  Rigidbody* component = nullptr;
  PhysicsScene* scene = nullptr;
  int id = 0;  ///< registration order
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  bool inWorld = false;
  bool needsRebuild = false;  ///< its solids changed; the compound is re-made before Bullet sees it

  std::vector<ColliderState*> solids;    ///< in compound child order
  std::vector<ColliderState*> triggers;  ///< own objects that follow the body
  std::vector<WheelCollider*> wheels;    ///< in registration order

  core::Vector3 centerOfMass;  ///< the one Bullet uses now (body local, m)
  bool kinematic = false;      ///< as Bullet has it now
  bool frozen = false;
  float drag = -1;  ///< as given to Bullet; -1 before the first step
  float angularDrag = -1;
  bool gravity = true;

  // Forces for the next step (world space); Force and Acceleration modes land here.
  btVector3 force{0, 0, 0};
  btVector3 torque{0, 0, 0};
  // Velocities as the step began, for the relative velocity of a new contact.
  btVector3 stepLinearVelocity{0, 0, 0};
  btVector3 stepAngularVelocity{0, 0, 0};

  // Object poses at the last two steps, for drawing in between.
  core::Vector3 previousPosition;
  core::Quaternion previousRotation;
  core::Vector3 position;
  core::Quaternion rotation;
  TransformWatch watch;  ///< the transform as the world last wrote or read it
};

}  // namespace platform
