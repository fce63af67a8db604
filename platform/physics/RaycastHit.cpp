/*
 * Finds the object a hit stands for, preferring the body's over the collider's; a
 * default-constructed hit gives null from both methods.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

GameObject* RaycastHit::gameObject() const {
  if (rigidbody) return &rigidbody->gameObject();
  return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  GameObject* object = gameObject();
  return object ? &object->transform() : nullptr;
}

}  // namespace platform
