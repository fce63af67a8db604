/*
 * Switches the listed objects on and off together with its own object, skipping null entries.
 */
#include "shell/ShowsAlongside.h"

#include "platform/GameObject.h"

void ShowsAlongside::OnEnable() {
  for (platform::GameObject* object : shows) {
    if (object) object->SetActive(true);
  }
}

void ShowsAlongside::OnDisable() {
  for (platform::GameObject* object : shows) {
    if (object) object->SetActive(false);
  }
}
