/*
 * Moves first and aims second, so the aim fits the new position.
 */
#include "cameras/SmoothCamera.h"

void SmoothCamera::FixedUpdate() {
  if (!target) return;
  const core::Vector3 aim = target->position();
  transform().SetPosition(core::Vector3::Lerp(transform().position(), aim + offset, smoothSpeed));
  transform().LookAt(aim);
}
