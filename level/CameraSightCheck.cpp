/*
 * Measures whether barriers stand between the car and the camera on screen when a level ends.
 * Update waits for a level controller and hooks its onCarRemoving event once; that event runs Look
 * while the car still exists, and the result goes to onChecked.
 */
#include "level/CameraSightCheck.h"

#include "cameras/CarCameraSystem.h"
#include "level/GameManager.h"
#include "level/PlayCameras.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

CameraSight CameraSightCheck::Look(GameManager& level, int camera) {
  CameraSight sight;
  sight.camera = camera;
  platform::GameObject* car = level.Player();
  platform::Camera* view = level.RigCamera(camera);
  // Without a car or a camera the result keeps its defaults, so blocked = false with
  // cameraDistance = 0 means nothing was looked at.
  if (!car || !view) return sight;
  sight.chaseView = camera == PlayCameras::kChase;
  if (camera == PlayCameras::kCarSystem) {
    // The rig needs no null check: RigCamera has already returned null for an empty or
    // out-of-range slot.
    const auto* rig = level.cameras[camera]->GetComponent<CarCameraSystem>();
    sight.chaseView = rig && rig->AtPos() != 4;
  }
  const platform::Transform* aim = car->transform().Find("CameraLookAt");
  const core::Vector3 from = aim ? aim->position() : car->transform().position();
  const core::Vector3 to = view->transform().position();
  sight.cameraDistance = (to - from).magnitude();
  platform::RaycastQuery query;
  query.triggers = platform::QueryTriggerInteraction::Ignore;
  // The ray ends at the camera, so a barrier behind it does not count.
  for (const platform::RaycastHit& hit :
       level.engine().physics().RaycastAll(from, to - from, sight.cameraDistance, query)) {
    const platform::GameObject* object = hit.gameObject();
    if (object && object->CompareTag("Barrier")) {
      sight.blocked = true;
      sight.blocker = object->name();
      break;
    }
  }
  return sight;
}

void CameraSightCheck::Update() {
  if (level_) return;
  if (GameManager* level = GameManager::instance.get()) {
    level_ = level;
    level->onCarRemoving.Add({this, &CameraSightCheck::OnCarRemoving});
  }
}

void CameraSightCheck::OnDestroy() {
  if (GameManager* level = level_.get()) level->onCarRemoving.Remove({this, &CameraSightCheck::OnCarRemoving});
}

void CameraSightCheck::OnCarRemoving() {
  GameManager* level = level_.get();
  if (!level || !onChecked) return;
  onChecked(Look(*level, level->CurrentCamera()));
}
