/*
 * Deactivates each listed object whenever this component is enabled, skipping null entries;
 * nothing here reactivates them.
 */
#include "level/HidesWhenShown.h"

#include "platform/GameObject.h"

void HidesWhenShown::OnEnable() {
  for (platform::GameObject* object : hides) {
    if (object) object->SetActive(false);
  }
}
