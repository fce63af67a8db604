/*
 * Re-aims the camera and refits its vertical angle in LateUpdate, so changes of aspect are
 * followed.
 */
#include "shell/GarageCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"

void GarageCamera::LateUpdate() {
  platform::Camera* camera = gameObject().GetComponent<platform::Camera>();
  if (!camera) return;
  transform().LookAt(target);
  const float distance = (target - transform().position()).magnitude();
  const float aspect = std::max(camera->aspect(), 0.1f);
  // Half the height to cover: for 6.2 by 6.5, aspect 0.5 gives 6.2 (width decides) and aspect 2
  // gives 3.25.
  const float halfTall = std::max(height / 2, width / 2 / aspect);
  constexpr float kDegreesPerRadian = 57.29578f;
  camera->fieldOfView = std::min(2 * std::atan(halfTall / distance) * kDegreesPerRadian, 100.0f);
}
