/*
 * Walks Bullet's manifolds after a step and turns the contacts that are new in it into events.
 * Each point that is close enough is resolved to two colliders and marked in the tracker; if the
 * pair began in this step, the point is added to the pair's single event. Events pile up over
 * steps until `TakeEvents` hands them out.
 */
#include "platform/physics/ContactGatherer.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "platform/physics/BodyState.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/CollisionTags.h"

namespace platform {

// The swap leaves the caller's emptied vector as the new store, so its memory is reused by later
// steps.
void ContactGatherer::TakeEvents(std::vector<ContactEvent>& into) {
  into.clear();
  into.swap(events_);
}

// An object's own collider wins; otherwise the child index picks from the body's `solids`, which
// must therefore stay in the compound's child order. An index out of range is accepted only when
// there is a single solid, since the choice would otherwise be ambiguous. On null the caller skips
// the point.
ColliderState* ContactGatherer::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (ColliderState* own = OwnColliderOf(object)) return own;
  const BodyState* body = BodyOf(object);
  if (!body || body->solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size())) return body->solids[childIndex];
  return body->solids.size() == 1 ? body->solids.front() : nullptr;
}

void ContactGatherer::Gather(long long step) {
  const std::size_t firstNew = events_.size();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      // A gap of 0.02 m is skipped; 0.005 m, or a negative distance (penetration), counts as
      // touching.
      if (point.getDistance() > kTouchDistance) continue;
      ColliderState* a = ColliderOf(manifold.getBody0(), point.m_index0);
      ColliderState* b = ColliderOf(manifold.getBody1(), point.m_index1);
      if (!a || !b || a == b) continue;
      ContactTracker::Pair& pair = tracker_.Touch(a->id, b->id, step);
      if (pair.beganAt != step) continue;  // an old contact: nothing to tell
      // `event` is an index into `events_`, set by the pair's first point in this step, so further
      // points, even from another manifold, join the same event.
      if (pair.event < 0) {
        pair.event = static_cast<int>(events_.size());
        ContactEvent& event = events_.emplace_back();
        const bool aFirst = a->id < b->id;
        event.key = pair.key;
        event.first = Ref<Collider>(aFirst ? a->collider : b->collider);
        event.second = Ref<Collider>(aFirst ? b->collider : a->collider);
        event.trigger = a->trigger || b->trigger;
      }
      NoteContact(events_[pair.event], manifold, point, a->id < b->id);
    }
  }
  // Must follow every `Touch` of the step, or a pair touching again now could be ended for its
  // earlier absence.
  tracker_.Age(step);
  // Sorting makes the indexes in `event` stale, so it waits until all points are read. Starting at
  // `firstNew` keeps earlier steps' events in front.
  std::sort(events_.begin() + static_cast<std::ptrdiff_t>(firstNew), events_.end(),
            [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
}

void ContactGatherer::NoteContact(ContactEvent& event, const btPersistentManifold& manifold,
                                  const btManifoldPoint& point, bool firstIsBody0) {
  // Bullet's normal points from body 1 toward body 0; ours from the second toward the first.
  const btVector3 normal = firstIsBody0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
  const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
  event.points.push_back(ContactPoint{FromBullet(where), FromBullet(normal), point.getDistance()});
  // Summed over the pair's points: two points of 3 N s along one normal give 6 N s.
  event.impulse += FromBullet(normal * point.getAppliedImpulse());
  // The relative velocity comes from the pair's first point alone.
  if (event.points.size() > 1) return;
  auto velocityAt = [&](const btCollisionObject* object) {
    const BodyState* body = BodyOf(object);
    if (!body) {
      const ColliderState* collider = OwnColliderOf(object);
      body = collider ? collider->body : nullptr;
    }
    if (!body) return btVector3(0, 0, 0);
    const btVector3 arm = where - body->rigid->getCenterOfMassPosition();
    // Spin adds to the speed at the point: 2 rad/s about z with an arm of 1 m along x adds 2 m/s
    // along y.
    return body->stepLinearVelocity + body->stepAngularVelocity.cross(arm);
  };
  const btVector3 first = velocityAt(firstIsBody0 ? manifold.getBody0() : manifold.getBody1());
  const btVector3 second = velocityAt(firstIsBody0 ? manifold.getBody1() : manifold.getBody0());
  event.relativeVelocity = FromBullet(first - second);
}

}  // namespace platform
