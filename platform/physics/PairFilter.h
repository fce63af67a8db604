#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace platform {

/// Our say over which pairs Bullet looks at: nothing between two static colliders or
/// within one body, and nothing between two colliders that cannot move unless a trigger
/// is involved. Private to platform/physics/.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override;
};

}  // namespace platform
