/*
 * Follows the ball by an offset taken once in Start; without a ball it moves nothing.
 */
#include "testscenes/CameraController.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

void CameraController::Start() {
  if (!Ball) return;
  offset = transform().position() - Ball->transform().position();
}

void CameraController::LateUpdate() {
  if (!Ball) return;
  transform().SetPosition(Ball->transform().position() + offset);
}
