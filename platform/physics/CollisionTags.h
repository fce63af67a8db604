#pragma once

// Private to platform/physics/: what a Bullet collision object's user pointer points at.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace platform {

struct BodyState;
struct ColliderState;

/// Set as the object's user index: a body's object points at its BodyState, a static
/// collider's or a trigger's object at its ColliderState.
inline constexpr int kBodyTag = 1;
inline constexpr int kColliderTag = 2;

inline BodyState* BodyOf(const btCollisionObject* object) {
  return object->getUserIndex() == kBodyTag ? static_cast<BodyState*>(object->getUserPointer()) : nullptr;
}
inline ColliderState* OwnColliderOf(const btCollisionObject* object) {
  return object->getUserIndex() == kColliderTag ? static_cast<ColliderState*>(object->getUserPointer()) : nullptr;
}

}  // namespace platform
