/*
 * Closes a share of the remaining gap to the target each update, while rotation snaps at
 * intervals.
 */
#include "cameras/follow.h"

#include "platform/Engine.h"

namespace {
constexpr float kPositionEasePerSecond = 3.5f;
}  // namespace

void follow::Update() {
  if (!target) return;
  pos = target->transform().position();
  ang = target->transform().eulerAngles();
  transform().SetPosition(
      core::Vector3::Lerp(transform().position(), pos, engine().time().deltaTime() * kPositionEasePerSecond));
  // Starting from 0, this copies on updates 3, 5, 7, since the increment also follows the reset.
  if (count >= 2) {
    transform().SetEulerAngles(ang);
    count = 0;
  }
  ++count;
}
