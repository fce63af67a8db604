/*
 * Decides for two overlapping broadphase boxes whether Bullet should examine them further. Each
 * proxy is reduced to its body, if any, and whether it is a trigger or an empty body, and the
 * rules then run on those facts alone.
 */
#include "platform/physics/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/CollisionTags.h"

namespace platform {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const {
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
  // This comes before the trigger test, so a static trigger and a static collider are never
  // paired.
  if (!a.body && !b.body) return false;
  if (a.body == b.body || a.empty || b.empty) return false;
  const bool aMoves = a.body && !a.body->kinematic;
  const bool bMoves = b.body && !b.body->kinematic;
  // Two kinematic bodies are skipped, but a trigger on either one lets the pair through.
  return aMoves || bMoves || a.trigger || b.trigger;
}

}  // namespace platform
