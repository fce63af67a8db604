#pragma once

#include <vector>

#include "platform/physics/ContactEvent.h"

namespace platform {

class Collider;
class Collision;

/// Tells the components of both sides of each new contact: `OnCollisionEnter` or
/// `OnTriggerEnter` on the collider's object and, when different, on its body's object.
/// Private to platform/physics/.
class ContactDelivery {
 public:
  /// Delivers `events` in order and leaves the list empty. A collider switched off by an
  /// earlier callback of the batch has nothing more to say.
  void Deliver(std::vector<ContactEvent>& events);

 private:
  static void DeliverToSide(Collider& own, const Collision* collision, Collider* triggerOther);
};

}  // namespace platform
