/*
 * Adds a small turn each frame, sized by the frame time.
 */
#include "cameras/Rotate.h"

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/Transform.h"

void Rotate::Start() { spinning = &transform(); }

void Rotate::Update() {
  if (!spinning) return;
  const float degrees = angle * engine().time().deltaTime();
  // Multiplying on the right keeps the axis in the object's own frame.
  spinning->SetLocalRotation(spinning->localRotation() * core::Quaternion::AngleAxis(degrees, rotationSpeed));
}
