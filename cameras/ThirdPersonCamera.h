#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "cameras/MotionShakeEffect.h"
#include "cameras/OrbitPosition.h"
#include "cameras/OrbitRing.h"
#include "cameras/ZoomOutOnMotionEffect.h"
#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEventData.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

/// A camera on one of three rings stacked around the car, aimed at a look-at point.
///
/// Dragging up and down moves it across the rings (between two rings the radius blends
/// with an ease), dragging sideways takes it round the car; it reads the drag only between
/// `OnpointerDown` and `OnpointerUp`, which the rotate area calls. The distance grows with
/// the car's speed, a wall between the car and the camera pulls it in along its line of
/// sight, and a speed-dependent sway is added last.
///
/// Without a `follow` or a `lookAt` target the camera stays where it is and says so once
/// until a target is set again. `fixedHeight`, `fixedTranslation` and the editor settings
/// keep their defaults; the scene builder sets the clipping layers through
/// `SetAvoidClippingLayerMask`.
///
/// Given the id of the finger that went down on the rotate area, "Mouse X" and "Mouse Y" come
/// from that finger alone, so a thumb holding the wheel or a pedal does not turn the camera.
class ThirdPersonCamera : public platform::Component {
 private:
  // Editor Settings. The running game is always in play mode, so `editorPreview` changes
  // nothing here and `showGizmos` has no guides to draw.
  bool showGizmos = true;
  bool editorPreview = true;

  // Targets
  platform::Ref<platform::GameObject> follow;  ///< orbit centre; its rigid body gives the speed
  platform::Ref<platform::GameObject> lookAt;  ///< what the camera aims at

  // Orbits
  OrbitRing topRing{2, 1.4f, platform::Color::red()};
  OrbitRing middleRing{5, 3, platform::Color::red()};  ///< its height is the starting height
  OrbitRing bottomRing{1, -1, platform::Color::red()};

  // Positioning
  bool lockHeight = false;
  float fixedHeight = 0.5f;  ///< (m)
  bool lockTranslation = false;
  float fixedTranslation = 0;  ///< (degrees, 0 to 360)
  bool avoidClipping = true;
  std::uint32_t avoidClippingLayerMask = 0;  ///< layers whose colliders pull the camera in; none by default
  float clipDistance = 5;                    ///< longest clipping ray (m)
  float clippingOffset = 0;                  ///< kept short of a blocking surface (m)
  float horizontalTilt = 0;                  ///< (degrees, -180 to 180)
  float horizontalOffset = 0;                ///< along the camera's right axis (m)
  float verticalTilt = 0;                    ///< (degrees, -180 to 180)
  float verticalOffset = 0;                  ///< along the camera's up axis (m)
  bool useTargetNormal = true;               ///< orbit about the target's own up axis

  // Controls. Stored only: a phone has no cursor to capture.
  bool captureCursor = false;

  // X axis
  std::string horizontalAxis = "Mouse X";
  float horizontalSensitivity = 1;
  bool invertX = false;

  // Y axis
  std::string verticalAxis = "Mouse Y";
  float verticalSensitivity = 0.8f;
  bool invertY = true;

  // Effects
  ZoomOutOnMotionEffect zoomOutOnMotion;
  MotionShakeEffect motionShake;

  // Worked out while running.
  float cameraTranslation = 0;    ///< orbit angle (degrees, 0 to 360)
  float verticalMultiplier = 10;  ///< gain of the sideways axis
  float referenceHeight = 0;
  float referenceDistance = 0;
  float noClippingHeight = 0;
  float noClippingDistance = 0;
  OrbitRing cameraRing;
  core::Vector3 up;
  core::Vector3 right;
  core::Vector3 forward;
  bool warnedNoTarget = false;  // one warning per spell without a target
  // What holds the rotate area: the mouse, or a finger by its id.
  int readingPointer = platform::PointerEventData::kMousePointerId;

 public:
  bool canReadInput = false;  ///< the axes are read only while a finger holds the rotate area

  // Bound to the pointer-down and pointer-up events of the rotate area.
  void OnpointerDown() { OnpointerDown(platform::PointerEventData::kMousePointerId); }
  void OnpointerDown(int pointerId) {
    canReadInput = true;
    readingPointer = pointerId;
  }
  void OnpointerUp() { canReadInput = false; }

  // Each takes effect from the next frame.
  void SetFollow(platform::GameObject* target) { follow = target; }
  void SetLookAt(platform::GameObject* target) { lookAt = target; }
  /// Writes the ring at `position`; any other value writes nothing.
  void SetOrbitRing(OrbitPosition position, OrbitRing orbit);
  void SetLockHeight(bool value) { lockHeight = value; }
  void SetLockTranslation(bool value) { lockTranslation = value; }
  void SetAvoidClipping(bool value) { avoidClipping = value; }
  void SetAvoidClippingLayerMask(std::uint32_t mask) { avoidClippingLayerMask = mask; }
  void SetClipDistance(float value) { clipDistance = value; }
  void SetClippingOffset(float value) { clippingOffset = value; }
  void SetHorizontalTilt(float value) { horizontalTilt = value; }
  void SetHorizontalOffset(float value) { horizontalOffset = value; }
  void SetVerticalTilt(float value) { verticalTilt = value; }
  void SetVerticalOffset(float value) { verticalOffset = value; }
  void SetUseTargetNormal(bool value) { useTargetNormal = value; }
  void SetCaptureCursor(bool value) { captureCursor = value; }
  void SetHorizontalAxis(std::string value) { horizontalAxis = std::move(value); }
  void SetHorizontalSensitivity(float value) { horizontalSensitivity = value; }
  void SetInvertX(bool value) { invertX = value; }
  void SetVerticalAxis(std::string value) { verticalAxis = std::move(value); }
  void SetVerticalSensitivity(float value) { verticalSensitivity = value; }
  void SetInvertY(bool value) { invertY = value; }
  void SetZoomOutOnMotion(ZoomOutOnMotionEffect value) { zoomOutOnMotion = value; }
  void SetMotionShake(MotionShakeEffect value) { motionShake = value; }

  // Read by tests and by the scene's checks.
  float CameraTranslation() const { return cameraTranslation; }
  float ReferenceHeight() const { return referenceHeight; }
  float ReferenceDistance() const { return referenceDistance; }
  float NoClippingHeight() const { return noClippingHeight; }
  float NoClippingDistance() const { return noClippingDistance; }
  const OrbitRing& CameraRing() const { return cameraRing; }
  std::uint32_t AvoidClippingLayerMask() const { return avoidClippingLayerMask; }
  bool CaptureCursor() const { return captureCursor; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool HasTargets();
  void SetNormalVectors();
  void SetPosition();
  void SetRotation();
  void ReadInputs();
  OrbitRing GetCameraRing() const;
  float EaseLerpRingRadius(OrbitRing r1, OrbitRing r2) const;
  void CorrectClipping(float raycastDistance);
  void LookAt(core::Vector3 normal, const platform::Transform& target);
  void ApplyPositionOffset();
  float ApplyZoomOutOnMotion(float distance) const;
  void ApplyEffects();
  void ApplyMotionShake();
  /// Speed of the follow target's rigid body (m/s); false when it has none.
  bool FollowSpeed(float& speed) const;
};
