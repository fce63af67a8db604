#include "cameras/CameraOrbit.h"

#include "cameras/DragAxis.h"
#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"

void CameraOrbit::Start() { transform().SetEulerAngles(startRotation); }

void CameraOrbit::OnEnable() {
  y = 0;
  targetDistance = distance;
}

void CameraOrbit::Update() {
  if (!target) return;
  // Released input counts as still: the camera coasts down and stops instead of turning on.
  if (canRotate) {
    mouseX = DragAxis(engine().input(), "Mouse X", rotatingPointer);
    mouseY = DragAxis(engine().input(), "Mouse Y", rotatingPointer);
  } else {
    mouseX = 0;
    mouseY = 0;
  }
  xVelocity = core::Mathf::Clamp(xVelocity + mouseX * xSpeed, -maxVelocity, maxVelocity);
  yVelocity = core::Mathf::Clamp(yVelocity - mouseY * ySpeed, -maxVelocity, maxVelocity);

  // Cut the step so the pitch lands exactly on a limit rather than past it.
  const float low = yMinLimit + yLimitOffset;
  const float high = yMaxLimit + yLimitOffset;
  if (y + yVelocity < low) {
    yVelocity = low - y;
  } else if (y + yVelocity > high) {
    yVelocity = high - y;
  }
  y += yVelocity;

  const core::Quaternion rotation = core::Quaternion::Euler(y, transform().eulerAngles().y + xVelocity, 0);
  targetDistance = core::Mathf::Clamp(targetDistance, minDistance, maxDistance);
  distance = core::Mathf::Lerp(distance, targetDistance, smoothingZoom);
  position = target->position() + rotation * core::Vector3{0, 0, -distance};
  transform().SetRotation(rotation);
  transform().SetPosition(position);

  xVelocity *= dampeningX;
  yVelocity *= dampeningY;
}
