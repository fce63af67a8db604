#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/ui/PointerEventData.h"

namespace platform {
class Camera;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace platform

/// A camera on a sphere around the car: the player turns it by dragging on its touch area,
/// the turn drifts on with inertia, and barriers that come between the car and the camera
/// are hidden so the car stays in view. Without a target it holds still and says so once,
/// not every frame, until it has had a target again.
class OrbitCamera : public platform::Component {
 public:
  /// Centre of the orbit; set when the level starts. Reads as missing once the car is removed.
  platform::Ref<platform::Transform> target;
  bool autoRotateOn = false;
  bool autoRotateReverse = false;
  float autoRotateSpeed = 1;  ///< yaw velocity gained per second of auto-rotation

 private:
  float autoRotateValue = 1;

 public:
  float distance = 1.5f;  ///< from the target (m)
  float xSpeed = 1;
  float ySpeed = 1;
  float yMinLimit = -20;  ///< lowest pitch (degrees)
  float yMaxLimit = 80;   ///< highest pitch (degrees)
  float distanceMin = 1;
  float distanceMax = 3;
  float smoothTime = 2;  ///< damping rate of the velocities (per second)

 private:
  float rotationYAxis = 0;
  float rotationXAxis = 0;
  float velocityX = 0;  // degrees per frame
  float velocityY = 0;

 public:
  float maxVelocityX = 5;

 private:
  platform::Camera* _camera = nullptr;
  bool isRotating = false;
  int rotatingPointer = platform::PointerEventData::kMousePointerId;  // what holds the rotate area
  std::vector<platform::Ref<platform::MeshRenderer>> detectedMeshRenderers;
  // The missing-target warning is written once per spell without a target, not every frame.
  bool warnedNoTarget = false;

 public:
  // Bound to the pointer-down and pointer-up events of the rotate area. Given a finger's id,
  // the camera turns with that finger alone, so a thumb on the wheel or a pedal moves nothing.
  void PointerDown() { PointerDown(platform::PointerEventData::kMousePointerId); }
  void PointerDown(int pointerId) {
    isRotating = true;
    rotatingPointer = pointerId;
  }
  void PointerUp() { isRotating = false; }

  static float ClampAngle(float angle, float min, float max);

  float VelocityX() const { return velocityX; }
  float Pitch() const { return rotationXAxis; }
  float Yaw() const { return rotationYAxis; }
  std::size_t HiddenCount() const { return detectedMeshRenderers.size(); }

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void DisableMeshRendering(platform::GameObject& hit);
  void EnableLastDetectedMesh();
};
