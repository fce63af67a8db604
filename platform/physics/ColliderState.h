#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btTransform.h>

#include <cstddef>
#include <memory>

#include "core/Vector3.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/TransformWatch.h"

namespace platform {

class Collider;
class PhysicsScene;
struct BodyState;

/// The physics world's record of a live collider.
///
/// A solid collider on a body is a child of the body's compound shape and has no collision
/// object of its own. Static colliders, and triggers wherever they are, have their own
/// object: a trigger must not push, and Bullet's "no response" flag is per object, not per
/// child shape.
struct ColliderState {
  Collider* collider = nullptr;
  PhysicsScene* scene = nullptr;
  int id = 0;                 ///< registration order; contacts are ordered by it
  std::size_t slot = 0;       ///< its place in the world's list of colliders
  BodyState* body = nullptr;  ///< the body it belongs to; null when static
  bool trigger = false;
  ShapeKind kind = ShapeKind::Unknown;
  ColliderSettings settings;  ///< what the shape and object were made from
  core::Vector3 scale;        ///< the object's lossy scale they were made with
  ColliderShape shape;
  std::unique_ptr<btCollisionObject> object;
  /// The shape's pose in the body's frame (the body object's origin and axes, before the
  /// centre-of-mass shift).
  btTransform inBody = btTransform::getIdentity();
  int childIndex = -1;   ///< in the body's compound, for solids on a body
  bool homed = false;    ///< attached to its current owner (body or none)
  bool placed = false;   ///< present in Bullet (a collider without a usable shape is not)
  TransformWatch watch;  ///< static colliders follow their transform through it
};

}  // namespace platform
