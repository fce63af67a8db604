/*
 * Matches the target's active state to the current camera after each frame's updates, hiding it
 * when there is no GameManager.
 */
#include "level/ShownWithCamera.h"

#include "level/GameManager.h"
#include "platform/GameObject.h"

void ShownWithCamera::Apply() {
  if (!target) return;
  const GameManager* level = GameManager::instance.get();
  const bool shown = level && level->CurrentCamera() == cameraIndex;
  if (target->activeSelf() != shown) target->SetActive(shown);
}
