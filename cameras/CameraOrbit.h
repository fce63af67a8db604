#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/ui/PointerEventData.h"

/// A camera that circles a target as the player drags on its rotate area, coasts on after
/// the finger lifts and comes to rest, within a pitch range and a distance range. Every
/// rate is per frame, so it turns faster at a higher frame rate. Does nothing without a
/// target. The yaw is read back from the camera each frame, so the pitch limits (shift
/// included) must stay short of straight up or down.
class CameraOrbit : public platform::Component {
 public:
  float maxVelocity = 10;  ///< bound on both turn rates (degrees per frame)

 private:
  bool canRotate = false;
  int rotatingPointer = platform::PointerEventData::kMousePointerId;  // what holds the rotate area
  float mouseX = 0;
  float mouseY = 0;

 public:
  float yLimitOffset = 0;  ///< shifts both pitch limits (degrees)
  float yMaxLimit = 60;    ///< highest pitch before the shift (degrees)
  float yMinLimit = -60;   ///< lowest pitch before the shift (degrees)
  float distance = 10;     ///< from the target now (m)
  float maxDistance = 15;
  float minDistance = 5;
  platform::Ref<platform::Transform> target;

 private:
  float dampeningX = 0.9f;  // share of the turn rates kept each frame
  float dampeningY = 0.9f;
  core::Vector3 position;
  float xVelocity = 0;  // degrees per frame
  float yVelocity = 0;
  float targetDistance = 10;

 public:
  float ySpeed = 1;  ///< gain of vertical pointer movement
  float xSpeed = 1;  ///< gain of horizontal pointer movement

 private:
  float smoothingZoom = 0.5f;  // share of the way to targetDistance per frame
  float y = 0;                 // pitch (degrees)

 public:
  core::Vector3 startRotation;  ///< Euler angles of the camera at start (degrees)

  // Bound to the pointer-down and pointer-up events of the rotate area. Given a finger's id,
  // the camera turns with that finger alone.
  void PointerDown() { PointerDown(platform::PointerEventData::kMousePointerId); }
  void PointerDown(int pointerId) {
    canRotate = true;
    rotatingPointer = pointerId;
  }
  void PointerUp() { canRotate = false; }

  float XVelocity() const { return xVelocity; }
  float YVelocity() const { return yVelocity; }
  float Pitch() const { return y; }
  float TargetDistance() const { return targetDistance; }
  /// Where the distance eases to; kept within [minDistance, maxDistance] each frame.
  void SetTargetDistance(float wanted) { targetDistance = wanted; }

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
};
