#pragma once

#include <vector>

#include "platform/physics/ContactEvent.h"
#include "platform/physics/ContactTracker.h"

class btCollisionDispatcher;
class btCollisionObject;
class btManifoldPoint;
class btPersistentManifold;

namespace platform {

struct ColliderState;

/// Reads Bullet's contact manifolds after a step and keeps, for each pair of colliders
/// whose contact began in it, one event with its points, impulse and relative velocity.
/// Private to platform/physics/.
class ContactGatherer {
 public:
  /// Contact points further apart than this are near misses, not contact (m).
  static constexpr float kTouchDistance = 0.01f;

  explicit ContactGatherer(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {}

  /// The contacts of step number `step`; new events go after any not yet handed out, those
  /// of one step in the order of their pair keys.
  void Gather(long long step);
  /// Drops every pair of a collider that left the world.
  void Forget(int colliderId) { tracker_.Forget(colliderId); }
  bool empty() const { return events_.empty(); }
  /// Hands out the events gathered so far; `into` is cleared first.
  void TakeEvents(std::vector<ContactEvent>& into);

 private:
  ColliderState* ColliderOf(const btCollisionObject* object, int childIndex) const;
  static void NoteContact(ContactEvent& event, const btPersistentManifold& manifold, const btManifoldPoint& point,
                          bool firstIsBody0);

  btCollisionDispatcher& dispatcher_;
  ContactTracker tracker_;
  std::vector<ContactEvent> events_;
};

}  // namespace platform
