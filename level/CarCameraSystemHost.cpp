#include "level/CarCameraSystemHost.h"

#include <array>
#include <string>

#include "cameras/CarCameraSystem.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"

namespace {

// The car template's mount points, in the order InIt takes them after the car.
constexpr std::array<const char*, 9> kMounts{"CameraLookAt", "CameraPos1", "CameraPos2", "CameraPos3", "CameraPos4",
                                             "HoodLookAt",   "LeftView",   "RightView",  "RearView"};

}  // namespace

void CarCameraSystemHost::Update() {
  if (hosting_ || idle_ || !rig) return;
  GameManager* level = GameManager::instance.get();
  if (level && level->Player()) SetUp(*level);
}

void CarCameraSystemHost::SetUp(GameManager& level) {
  platform::GameObject& car = *level.Player();
  std::array<platform::Transform*, kMounts.size()> mounts{};
  for (std::size_t i = 0; i < kMounts.size(); ++i) {
    mounts[i] = car.transform().Find(kMounts[i]);
    if (!mounts[i]) {
      platform::Log::Error("[Camera] car '" + car.name() + "' has no camera mount '" + kMounts[i] +
                           "'; the car camera system stays idle");
      idle_ = true;
      return;
    }
  }
  rig->InIt(core::Vector3::zero(), &car.transform(), mounts[0], mounts[1], mounts[2], mounts[3], mounts[4], mounts[5],
            mounts[6], mounts[7], mounts[8]);
  rig->SnapToView();
  hosting_ = true;
  level_ = &level;
  level.onBarrierHit.Add({this, &CarCameraSystemHost::OnBarrierHit});
  level.onCarRemoving.Add({this, &CarCameraSystemHost::OnCarRemoving});
}

void CarCameraSystemHost::OnDestroy() {
  if (GameManager* level = level_.get()) {
    level->onBarrierHit.Remove({this, &CarCameraSystemHost::OnBarrierHit});
    level->onCarRemoving.Remove({this, &CarCameraSystemHost::OnCarRemoving});
  }
}

void CarCameraSystemHost::OnBarrierHit() {
  GameManager* level = level_.get();
  if (!rig || !level || level->CurrentCamera() != cameraIndex) return;
  // One jolt at a time: a blast started again mid-way would take its raised view as the
  // base to come back to.
  const double now = engine().time().time();
  if (now < shakeEndsAt_) return;
  shakeEndsAt_ = now + hitShakeSeconds;
  rig->AddCameraShake(hitShakes, hitShakeSeconds, hitShakeSpeed);
  rig->AddCameraFOVBlast(hitBlastDegrees, hitBlastSeconds);
}

void CarCameraSystemHost::OnCarRemoving() {
  if (!rig) return;
  platform::Camera* camera = rig->AffectedCamera();
  if (!camera || camera->transform().parent() == &rig->transform()) return;
  // The hood view: the rig, with nothing left to follow, stops and takes the camera's
  // place, so the picture does not jump.
  rig->Deativate();
  platform::Transform& view = camera->transform();
  rig->transform().SetPosition(view.position());
  rig->transform().SetRotation(view.rotation());
  view.SetParent(&rig->transform(), true);
}
