/*
 * Eases a chase camera toward a point fixed in the car's axes and turns it to face the car, a
 * fraction of the way each physics step. The turn comes before the move, so it aims from where the
 * last step left the camera. SnapToTarget moves first, because its single turn must aim from the
 * final position.
 */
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
  // At 5 per second and a 0.02 s step, this closes a tenth of the turn.
  transform().SetRotation(
      core::Quaternion::Lerp(transform().rotation(), look, lookSpeed * engine().time().fixedDeltaTime()));
}

void CarCameraFollow::MoveToTarget() {
  if (!objectToFollow) return;
  transform().SetPosition(
      core::Vector3::Lerp(transform().position(), WantedPosition(), followSpeed * engine().time().fixedDeltaTime()));
}

void CarCameraFollow::SnapToTarget() {
  if (!objectToFollow) return;
  transform().SetPosition(WantedPosition());
  const core::Vector3 direction = objectToFollow->transform().position() - transform().position();
  transform().SetRotation(core::Quaternion::LookRotation(direction, core::Vector3::up()));
}

core::Vector3 CarCameraFollow::WantedPosition() const {
  const platform::Transform& target = objectToFollow->transform();
  // Callers check objectToFollow first. Using the car's own up tilts the offset with the car.
  return target.position() + target.forward() * offset.z + target.right() * offset.x + target.up() * offset.y;
}
