/*
 * Casts one segment and keeps either the nearest hit or one hit per collider. Run hands the
 * segment to the broadphase, which calls process for each candidate object; process splits a body
 * into its colliders, Accepts filters them, Test picks the intersection method by shape, and Note
 * records the result. Positions along the ray are fractions from 0 at from_ to 1 at to_, which
 * lets results of the different methods be compared directly. An instance accumulates its hits, so
 * it serves a single cast.
 */
#include "platform/physics/RayQuery.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/CollisionTags.h"

namespace platform {
namespace {

/// Bullet's test of one object, keeping its nearest hit.
struct NearestOnObject : btCollisionWorld::RayResultCallback {
  // Hits at or beyond limit are ignored, because addSingleResult accepts strictly smaller
  // fractions only. The basis is held by reference and must outlive this object.
  explicit NearestOnObject(const btMatrix3x3& basis, btScalar limit) : basis(basis) {
    m_closestHitFraction = limit;
    // Exact, where Bullet's default for convex shapes is a few centimetres off. Triangles
    // count from their front only: a mesh is a surface, and from inside it or below a
    // one-sided ground there is nothing to hit.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest | btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    if (result.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = result.m_hitFraction;
      m_collisionObject = result.m_collisionObject;
      // Bullet may report the normal in the shape's own space; the basis turns it into world
      // space.
      normal = normalInWorldSpace ? result.m_hitNormalLocal : basis * result.m_hitNormalLocal;
    }
    // The returned fraction tells Bullet how far the rest of the test still has to look.
    return m_closestHitFraction;
  }
  const btMatrix3x3& basis;
  btVector3 normal{0, 0, 0};
};

/// Entry of the segment from + t (to - from), t in [0, 1], into a box centred on its pose.
bool HitBox(const btVector3& half, const btTransform& pose, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  // In the box's own frame its faces line up with the axes, so each axis can be handled as a
  // separate slab. The fraction is the same in both frames.
  const btTransform inverse = pose.inverse();
  const btVector3 start = inverse(from);
  const btVector3 along = inverse.getBasis() * (to - from);
  // The segment is inside the box from its latest slab entry to its earliest slab exit. With half
  // extents of 1 at the origin and a segment from (-3,0,0) to (1,0,0), the x slab gives near
  // (-1+3)/4 = 0.5 and far (1+3)/4 = 1, so the fraction is 0.5 and the normal (-1,0,0).
  btScalar enter = -BT_LARGE_FLOAT;
  btScalar leave = BT_LARGE_FLOAT;
  int face = -1;
  for (int axis = 0; axis < 3; ++axis) {
    // A segment parallel to this slab would divide by nearly zero. It is either outside the slab
    // for its whole length, or the axis puts no limit on it.
    if (std::fabs(along[axis]) < SIMD_EPSILON) {
      if (std::fabs(start[axis]) > half[axis]) return false;
      continue;
    }
    btScalar near = (-half[axis] - start[axis]) / along[axis];
    btScalar far = (half[axis] - start[axis]) / along[axis];
    // When the segment runs toward the negative side it meets the positive face first.
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      face = axis;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  // Starting inside (enter < 0) is no hit, and past the end is none either.
  if (face < 0 || enter < 0 || enter > 1) return false;
  btVector3 local(0, 0, 0);
  // The face entered last is the one hit, and its outward normal points against the direction of
  // travel on that axis.
  local[face] = along[face] > 0 ? -1 : 1;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

// Solves a*t*t + 2*b*t + c = 0 for the smaller root, the entry point. Radius 1 at the origin with
// a segment from (-3,0,0) to (1,0,0) gives a = 16, b = -12, c = 8 and disc = 16, so t = (12 - 4) /
// 16 = 0.5.
bool HitSphere(btScalar radius, const btVector3& centre, const btVector3& from, const btVector3& to, btScalar& fraction,
               btVector3& normal) {
  const btVector3 start = from - centre;
  const btVector3 along = to - from;
  const btScalar c = start.length2() - radius * radius;
  if (c <= 0) return false;  // starts inside
  const btScalar a = along.length2();
  const btScalar b = start.dot(along);
  const btScalar disc = b * b - a * c;
  // From outside, b >= 0 means the segment is not approaching the centre, and a negative disc
  // means its line misses the sphere. Testing a first also keeps the division below valid.
  if (a <= 0 || b >= 0 || disc < 0) return false;
  const btScalar t = (-b - std::sqrt(disc)) / a;
  if (t > 1) return false;
  fraction = t;
  normal = (start + along * t) / radius;
  return true;
}

}  // namespace

// The end points must differ, or there is no direction to normalize; RayCaster::Cast turns away
// rays without direction or length beforehand. The query is kept by reference and must outlive
// this object.
RayQuery::RayQuery(const btVector3& from, const btVector3& to, const RaycastQuery& query, bool hitTriggers,
                   bool collectAll)
    : from_(from), to_(to), query_(query), hitTriggers_(hitTriggers), collectAll_(collectAll) {
  // What the broadphase's ray walk needs, as Bullet's own ray test sets it up.
  const btVector3 direction = (to - from).normalized();
  for (int axis = 0; axis < 3; ++axis) {
    // A zero component gets a huge inverse instead of a division by zero.
    m_rayDirectionInverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
    m_signs[axis] = m_rayDirectionInverse[axis] < 0;
  }
  // The segment's length, as the direction is a unit vector: the walk goes no further than this.
  m_lambda_max = direction.dot(to - from);
}

void RayQuery::Run(btBroadphaseInterface& broadphase) { broadphase.rayTest(from_, to_, *this); }

bool RayQuery::Accepts(const ColliderState& collider) const {
  if (collider.trigger && !hitTriggers_) return false;
  // process already skips the ignored body's own object; this also covers a collider tested
  // through an object of its own.
  if (query_.ignoreBody && collider.body && collider.body->component == query_.ignoreBody) return false;
  const int layer = collider.collider->gameObject().layer();
  // Layer 8 is accepted when bit 8 of the mask is set. The shift is defined for layers 0 to 31
  // only.
  return ((query_.layerMask >> layer) & 1u) != 0;
}

bool RayQuery::process(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (const BodyState* body = BodyOf(object)) {
    if (body->component == query_.ignoreBody) return true;
    const btTransform& pose = object->getWorldTransform();
    // The children are tested one by one, not as a whole compound, so that each is filtered by its
    // own layer and trigger flag and a hit names its collider. This relies on childIndex matching
    // the child's place in the compound.
    for (const ColliderState* solid : body->solids) {
      if (!Accepts(*solid)) continue;
      const btCompoundShape& compound = *body->compound;
      Test(*solid, *object, *compound.getChildShape(solid->childIndex),
           pose * compound.getChildTransform(solid->childIndex));
    }
  } else if (const ColliderState* collider = OwnColliderOf(object)) {
    if (Accepts(*collider)) Test(*collider, *object, *object->getCollisionShape(), object->getWorldTransform());
  }
  return true;  // keep walking
}

void RayQuery::Test(const ColliderState& collider, const btCollisionObject& object, const btCollisionShape& shape,
                    const btTransform& pose) {
  btScalar fraction = 0;
  btVector3 normal;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // Bullet stores a box's half extents with the collision margin taken off; this call gives
      // the full size.
      if (HitBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), pose, from_, to_, fraction,
                 normal)) {
        Note(collider, fraction, normal);
      }
      return;
    case SPHERE_SHAPE_PROXYTYPE:
      // A sphere looks the same however it is turned, so the position is all the test needs.
      if (HitSphere(static_cast<const btSphereShape&>(shape).getRadius(), pose.getOrigin(), from_, to_, fraction,
                    normal)) {
        Note(collider, fraction, normal);
      }
      return;
    default: {
      // A hit already found shortens the search: after one at 0.4, this shape must be met before
      // 0.4 to count. When collecting all, nearest_ stays empty and the limit is the full segment.
      NearestOnObject nearest(pose.getBasis(), nearest_ ? nearest_->fraction : btScalar(1));
      // Bullet's signature is not const-correct; the test only reads the object.
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                      btTransform(btQuaternion::getIdentity(), to_),
                                      const_cast<btCollisionObject*>(&object), &shape, pose, nearest);
      // A convex cast from inside reports the start; like the exact tests, that is no hit.
      if (nearest.hasHit() && nearest.m_closestHitFraction > 0) {
        Note(collider, nearest.m_closestHitFraction, nearest.normal);
      }
      return;
    }
  }
}

void RayQuery::Note(const ColliderState& collider, btScalar fraction, const btVector3& normal) {
  // Without a usable normal the direction back along the ray stands in, so the stored normal still
  // has unit length and faces the start.
  btVector3 facing = normal.fuzzyZero() ? -(to_ - from_) : normal;
  facing.normalize();
  if (facing.dot(to_ - from_) > 0) facing = -facing;  // a triangle met from behind
  if (collectAll_) {
    // A collider has at most one entry, replaced when a nearer point on it turns up.
    auto same = std::find_if(all_.begin(), all_.end(), [&](const Hit& hit) { return hit.collider == &collider; });
    if (same == all_.end()) {
      all_.push_back(Hit{&collider, fraction, facing});
    } else if (fraction < same->fraction) {
      *same = Hit{&collider, fraction, facing};
    }
    return;
  }
  // The comparison is strict, so of two hits at the same fraction the one noted first stays.
  if (!nearest_ || fraction < nearest_->fraction) nearest_ = Hit{&collider, fraction, facing};
}

}  // namespace platform
