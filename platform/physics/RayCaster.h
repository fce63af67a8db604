#pragma once

#include <vector>

#include "core/Vector3.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayQuery.h"
#include "platform/physics/RaycastHit.h"

class btBroadphaseInterface;

namespace platform {

/// The world's ray queries, nearest hit or all of them, on Bullet's broadphase. Private to
/// platform/physics/.
class RayCaster {
 public:
  explicit RayCaster(btBroadphaseInterface& broadphase) : broadphase_(broadphase) {}

  bool Raycast(const core::Vector3& origin, const core::Vector3& direction, RaycastHit& hit, float maxDistance,
               const RaycastQuery& query, bool queriesHitTriggers) const;
  /// Nearest first; hits at the same distance in registration order.
  std::vector<RaycastHit> RaycastAll(const core::Vector3& origin, const core::Vector3& direction, float maxDistance,
                                     const RaycastQuery& query, bool queriesHitTriggers) const;

 private:
  /// A ray as Bullet takes it: two end points, clipped to a length Bullet can handle.
  struct Line {
    btVector3 from;
    btVector3 to;
    float length = 0;
  };
  /// The one cast behind both queries: the hits along the ray, every one or only the
  /// nearest, in no particular order. False for a ray of no direction or no length.
  bool Cast(const core::Vector3& origin, const core::Vector3& direction, float maxDistance, const RaycastQuery& query,
            bool queriesHitTriggers, bool collectAll, Line& line, std::vector<RayQuery::Hit>& hits) const;
  static RaycastHit MakeHit(const RayQuery::Hit& found, const Line& line);

  // Queries are reads, but the broadphase's ray walk keeps a scratch stack of its own.
  btBroadphaseInterface& broadphase_;
};

}  // namespace platform
