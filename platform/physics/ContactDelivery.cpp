/*
 * Turns each queued contact event into callbacks on the components of both colliders. An event is
 * checked, written out as seen from each side, then passed to the collider's object and to its
 * body's object when that is another one. Callbacks run between these steps and can change the
 * world, so colliders are looked up per event and components per call.
 */
#include "platform/physics/ContactDelivery.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// `triggerOther` is read only when `collision` is null, so the caller must set one of the two.
void DeliverTo(GameObject& object, const Collision* collision, Collider* triggerOther) {
  if (object.IsDestroying() || !object.activeInHierarchy()) return;
  for (const Ref<Component>& handle : Component::LiveComponentsOf(object)) {
    Component* component = handle.get();
    // An earlier callback in this loop may have destroyed or disabled the component.
    if (!component || !component->isActiveAndEnabled()) continue;
    if (collision) {
      Engine::SendCollisionEnter(*component, *collision);
    } else {
      Engine::SendTriggerEnter(*component, *triggerOther);
    }
  }
}

}  // namespace

void ContactDelivery::DeliverToSide(Collider& own, const Collision* collision, Collider* triggerOther) {
  GameObject& object = own.gameObject();
  Rigidbody* body = own.attachedRigidbody();
  DeliverTo(object, collision, triggerOther);
  if (body && &body->gameObject() != &object) DeliverTo(body->gameObject(), collision, triggerOther);
}

void ContactDelivery::Deliver(std::vector<ContactEvent>& events) {
  for (ContactEvent& event : events) {
    Collider* first = event.first.get();
    Collider* second = event.second.get();
    // A null `state()` means the collider is no longer registered, so the event is dropped for
    // both sides.
    if (!first || !second || !first->state() || !second->state()) continue;
    if (event.trigger) {
      DeliverToSide(*first, nullptr, second);
      DeliverToSide(*second, nullptr, first);
      continue;
    }
    Collision seenByFirst;
    seenByFirst.collider = second;
    seenByFirst.rigidbody = second->attachedRigidbody();
    seenByFirst.thisCollider = first;
    seenByFirst.relativeVelocity = event.relativeVelocity;
    seenByFirst.impulse = event.impulse;
    seenByFirst.contacts = event.points;
    Collision seenBySecond;
    seenBySecond.collider = first;
    seenBySecond.rigidbody = first->attachedRigidbody();
    seenBySecond.thisCollider = second;
    seenBySecond.relativeVelocity = -event.relativeVelocity;
    seenBySecond.impulse = -event.impulse;
    // The first side took its copy above, so the points can be moved. Position and separation read
    // the same from both sides; a normal of (0, 1, 0) becomes (0, -1, 0).
    seenBySecond.contacts = std::move(event.points);
    for (ContactPoint& point : seenBySecond.contacts) point.normal = -point.normal;
    DeliverToSide(*first, &seenByFirst, nullptr);
    DeliverToSide(*second, &seenBySecond, nullptr);
  }
  events.clear();
}

}  // namespace platform
