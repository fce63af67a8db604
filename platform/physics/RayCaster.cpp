/*
 * Turns an origin, direction and distance into a segment, runs one RayQuery over the broadphase
 * and converts what it found into RaycastHit values. Both public queries go through Cast and
 * differ in whether it collects every collider or the nearest one. Hits travel as fractions of the
 * segment until MakeHit turns them into points and metres.
 */
#include "platform/physics/RayCaster.h"

#include <algorithm>
#include <utility>

#include "platform/physics/BodyState.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/ColliderState.h"

namespace platform {
namespace {

// Rays are clipped to this length (m): "no limit" must still give Bullet two end points.
constexpr float kMaxRayLength = 1e5f;

}  // namespace

bool RayCaster::Cast(const core::Vector3& origin, const core::Vector3& direction, float maxDistance,
                     const RaycastQuery& query, bool queriesHitTriggers, bool collectAll, Line& line,
                     std::vector<RayQuery::Hit>& hits) const {
  const core::Vector3 unit = direction.normalized();
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (unit == core::Vector3{} || !(maxDistance > 0)) return false;
  line.length = std::min(maxDistance, kMaxRayLength);
  const bool triggers = query.triggers == QueryTriggerInteraction::UseGlobal
                            ? queriesHitTriggers
                            : query.triggers == QueryTriggerInteraction::Collide;
  line.from = ToBullet(origin);
  line.to = ToBullet(origin + unit * line.length);
  RayQuery ray(line.from, line.to, query, triggers, collectAll);
  ray.Run(broadphase_);
  if (collectAll) {
    hits = std::move(ray.all());
  } else if (ray.nearest()) {
    hits.push_back(*ray.nearest());
  }
  // True means the ray was cast, not that it hit something, so Raycast also checks for an empty
  // list.
  return true;
}

RaycastHit RayCaster::MakeHit(const RayQuery::Hit& found, const Line& line) {
  RaycastHit hit;
  hit.collider = found.collider->collider;
  hit.rigidbody = found.collider->body ? found.collider->body->component : nullptr;
  hit.point = FromBullet(line.from.lerp(line.to, found.fraction));
  // Line.length is the clipped length the end points were built from, so a fraction of 0.25 on a
  // 40 m line is 10 m.
  hit.distance = found.fraction * line.length;
  hit.normal = FromBullet(found.normal);
  return hit;
}

bool RayCaster::Raycast(const core::Vector3& origin, const core::Vector3& direction, RaycastHit& hit, float maxDistance,
                        const RaycastQuery& query, bool queriesHitTriggers) const {
  Line line;
  std::vector<RayQuery::Hit> found;
  if (!Cast(origin, direction, maxDistance, query, queriesHitTriggers, false, line, found) || found.empty()) {
    return false;
  }
  // Written on a hit only; after a miss the caller's hit keeps its old contents.
  hit = MakeHit(found.front(), line);
  return true;
}

std::vector<RaycastHit> RayCaster::RaycastAll(const core::Vector3& origin, const core::Vector3& direction,
                                              float maxDistance, const RaycastQuery& query,
                                              bool queriesHitTriggers) const {
  std::vector<RaycastHit> hits;
  Line line;
  std::vector<RayQuery::Hit> found;
  if (!Cast(origin, direction, maxDistance, query, queriesHitTriggers, true, line, found)) return hits;
  std::sort(found.begin(), found.end(), [](const RayQuery::Hit& a, const RayQuery::Hit& b) {
    // Sorting on the fraction is sorting on distance, since the hits share one line. The id
    // settles ties, which keeps the order repeatable although the broadphase's order is not.
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
  });
  hits.reserve(found.size());
  for (const RayQuery::Hit& each : found) hits.push_back(MakeHit(each, line));
  return hits;
}

}  // namespace platform
