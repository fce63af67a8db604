/*
 * Update moves the pivot and strips its roll, then LateUpdate eases the rotation from that
 * levelled pose toward the followed heading plus offset.
 */
#include "cameras/FollowPlayer.h"

#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"

platform::Ref<FollowPlayer> FollowPlayer::instance;

void FollowPlayer::Awake() { instance = this; }

void FollowPlayer::Start() { engine().time().SetTimeScale(1); }

void FollowPlayer::Update() {
  if (!player) return;
  transform().SetPosition(player->position());
  const core::Vector3 angles = transform().eulerAngles();
  transform().SetEulerAngles({angles.x, angles.y, 0});
}

void FollowPlayer::LateUpdate() {
  // The limits are written back to the field, so outside changes cannot pile up beyond them.
  offset.x = core::Mathf::Clamp(offset.x, static_cast<float>(low), static_cast<float>(high));
  offset.z = 0;
  if (!player) return;
  // The object's orientation, not its position: the pivot turns with the car's heading.
  playerRotation = player->eulerAngles() + offset;
  // At damping 2, a 0.02 s frame covers 4% of the remaining turn.
  const float t = engine().time().smoothDeltaTime() * damping;
  transform().SetRotation(core::Quaternion::Lerp(transform().rotation(), core::Quaternion::Euler(playerRotation), t));
}
