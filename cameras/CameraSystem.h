#pragma once

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {
class Camera;
class Rigidbody;
}  // namespace platform

/// Base of the physics-driven camera rigs: each physics step the rig's own rigid body is
/// given a velocity toward a wanted-position marker, the rig faces a look-at point, and a
/// decaying shake can ride on that velocity.
///
/// Setting a rig up: put a `platform::Rigidbody` on the rig object (no gravity, no
/// collider), the `platform::Camera` on a child, and call `InIt` once the followed car
/// exists. The rig does nothing before that. The car and its mount points are held by
/// handles, so a car removed after a win leaves the rig at rest instead of dangling.
class CameraSystem : public platform::Component {
 public:
  /// The camera whose field of view the FOV operations change; left unset, nothing changes.
  /// A handle, since a camera riding on the car goes when the car is removed.
  platform::Ref<platform::Camera> m_MainCamera;

  // Base
  core::Vector3 m_OffSet;  ///< offset of the wanted position from the player (m)
  platform::Ref<platform::Transform> m_WantedPosition;
  platform::Ref<platform::Transform> m_LookAtPos;
  platform::Ref<platform::Transform> m_Player;
  float m_MoveSensitivity = 10;  ///< gain of the pull toward the wanted position (1/s)
  platform::Ref<platform::Rigidbody> m_CameraBody;
  bool m_IsActive = false;
  bool m_Inisalized = false;

  // ClipChecking
  /// How far in front of a wall the wanted position is pulled, along the wall's normal (m).
  float m_NormalMultiplyer = 0.5f;

  // Camera Shake
  bool m_Active = false;
  core::Vector2 m_Speed;        ///< shake strength: x along the rig's right axis, y along its up axis
  float m_Duration = 0;         ///< time left of the shake (s)
  core::Vector2 m_CycleLength;  ///< (s)
  core::Vector2 m_CycleTime;    ///< (s)

  /// Takes the targets and the rig's own body, then activates the rig.
  virtual void InIt(core::Vector3 offSet, platform::Transform* player, platform::Transform* lookAtPos,
                    platform::Transform* wantedPos);

  /// The rig body is simulated and interpolated again, and the callbacks run.
  void Activate();
  /// Stops the rig where it is: body at rest and kinematic, callbacks off.
  void Deativate();
  /// Parks the rig on `parent` (a mount on the car) and carries it along.
  void FirstPersonMode(platform::Transform* parent);
  /// Back to a free rig, from where it is.
  void ThirdPersonMode();

  /// One easing step of the main camera's field of view toward `to`.
  void LerpCameraFOV(float to, float lerpSpeed);
  void SetCameraFOV(float FOV);

  /// Starts a shake of `numberOfShakes` cycles per axis over `duration` seconds; ignored
  /// while another shake runs.
  void AddCameraShake(core::Vector2 numberOfShakes, float duration, core::Vector2 speed);

 protected:
  /// Keeps the wanted position on the player's side of whatever stands between them: the
  /// nearest hit on the `mask` layers that is not part of the player pulls it to the hit
  /// point plus the hit normal times `m_NormalMultiplyer`. Triggers are not walls.
  void ClipCheck(int mask);
  /// Velocity toward the wanted position, proportional to the gap.
  void UpdateCameraVelocity();
  void CameraLookAt();
  /// Adds this step's shake to the rig body's velocity; run after `UpdateCameraVelocity`.
  void CameraShake();

  // Filled in by the derived rigs.
  void Update() override {}
  void FixedUpdate() override {}

 private:
  static float ShakeLinear(float time, float startValue, float changeInValue, float Duration);
};
