/*
 * Names the other side of a contact by its body's object, else its collider's, else null.
 */
#include "platform/physics/Collision.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

GameObject* Collision::gameObject() const {
  if (rigidbody) return &rigidbody->gameObject();
  return collider ? &collider->gameObject() : nullptr;
}

}  // namespace platform
