#include "cameras/CarCameraFollow.h"

#include "core/Quaternion.h"
#include "platform/Engine.h"

void CarCameraFollow::FixedUpdate() {
  LookAtTarget();
  MoveToTarget();
}

void CarCameraFollow::LookAtTarget() {
  if (!objectToFollow) return;
  const core::Vector3 direction = objectToFollow->transform().position() - transform().position();
  const core::Quaternion look = core::Quaternion::LookRotation(direction, core::Vector3::up());
  transform().SetRotation(
      core::Quaternion::Lerp(transform().rotation(), look, lookSpeed * engine().time().fixedDeltaTime()));
}

void CarCameraFollow::MoveToTarget() {
  if (!objectToFollow) return;
  const platform::Transform& target = objectToFollow->transform();
  const core::Vector3 wanted =
      target.position() + target.forward() * offset.z + target.right() * offset.x + target.up() * offset.y;
  transform().SetPosition(
      core::Vector3::Lerp(transform().position(), wanted, followSpeed * engine().time().fixedDeltaTime()));
}
