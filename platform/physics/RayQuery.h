#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

class btCollisionObject;

namespace platform {

struct ColliderState;

/// One ray through the world, filtered per collider (layer, trigger, ignored body).
///
/// Bullet's broadphase finds the candidates. Boxes and spheres, which make up nearly every
/// course, are then hit exactly with a slab or sphere test; other shapes go to Bullet's own
/// test of one object. Bullet's general ray cast against a convex shape is iterative: a few
/// centimetres off on a large floor box with its default method, exact but slow with the
/// other, and a wheel's spring reads its ray every step.
///
/// A ray that starts inside a collider does not hit that collider, and triangle meshes are
/// hit from their front faces only.
class RayQuery : public btBroadphaseRayCallback {
 public:
  struct Hit {
    const ColliderState* collider;
    btScalar fraction;  ///< along from..to
    btVector3 normal;   ///< world, unit, facing the ray's start
  };

  RayQuery(const btVector3& from, const btVector3& to, const RaycastQuery& query, bool hitTriggers, bool collectAll);

  void Run(btBroadphaseInterface& broadphase);
  bool process(const btBroadphaseProxy* proxy) override;
  /// The nearest hit (when not collecting all).
  const std::optional<Hit>& nearest() const { return nearest_; }
  /// Every collider hit, at its nearest point, in no particular order (when collecting all).
  std::vector<Hit>& all() { return all_; }

 private:
  bool Accepts(const ColliderState& collider) const;
  void Test(const ColliderState& collider, const btCollisionObject& object, const btCollisionShape& shape,
            const btTransform& pose);
  void Note(const ColliderState& collider, btScalar fraction, const btVector3& normal);

  btVector3 from_;
  btVector3 to_;
  const RaycastQuery& query_;
  bool hitTriggers_;
  bool collectAll_;
  std::optional<Hit> nearest_;
  std::vector<Hit> all_;
};

}  // namespace platform
