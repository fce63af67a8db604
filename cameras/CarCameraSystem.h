#pragma once

#include <cstdint>

#include "cameras/CameraSystem.h"
#include "core/Vector3.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {
class Camera;
class Rigidbody;
}  // namespace platform

/// The car's camera rig: three chase views, pulled behind the car along a heading that
/// swings from the nose toward the direction of travel as speed rises, and a hood view on
/// a mount on the car. It looks left, right and back, and can widen the view briefly.
///
/// Setting it up: the rig object carries a `platform::Rigidbody` (no gravity, no collider)
/// and this component; the camera it moves sits on a child. Once the car has spawned, a
/// host calls `InIt` with the car and its mounts (all children of the car, passed as
/// pointers); until then the rig holds still. `ChangeView`, the look operations and
/// `AddCameraFOVBlast` are for buttons and game events.
class CarCameraSystem : public CameraSystem {
 public:
  /// Sets the rig up on the car (it hides the base's `InIt`, which knows no mounts).
  /// `wantedPos1`..`wantedPos3` are the chase mounts (local z: distance behind, negative),
  /// `wantedPos4` the hood mount; `LeftPos`, `RightPos`, `BackPos` the points the rig moves
  /// to while looking that way.
  void InIt(core::Vector3 offSet, platform::Transform* player, platform::Transform* lookAtPos,
            platform::Transform* wantedPos1, platform::Transform* wantedPos2, platform::Transform* wantedPos3,
            platform::Transform* wantedPos4, platform::Transform* hoodLookAt, platform::Transform* LeftPos,
            platform::Transform* RightPos, platform::Transform* BackPos);

  /// Next view: after `InIt` the order is 2, 1, 4 (hood), 3, then round again.
  void ChangeView();
  void LookLeft();
  void LookRight();
  void LookBack();
  /// Ends every look request.
  void LookForward();
  /// Raises the main camera's field of view by `FOVChange` degrees over the first quarter of
  /// `TotalTime`, then lowers it back at a third of that rate. Runs only while a shake runs.
  void AddCameraFOVBlast(float FOVChange, float TotalTime);
  /// Puts the rig on its wanted position at once, facing the look-at point, so a level
  /// starts with the view in place instead of sweeping in. Nothing before `InIt`.
  void SnapToView();

  /// Not read by the rig: the hood view looks along its mount.
  platform::Ref<platform::Transform> m_HoodLookAtPos;

  std::int16_t AtPos() const { return m_AtPos; }
  float DistanceFromCar() const { return m_DistanceFromCar; }
  int LayerMask() const { return m_LayerMask; }
  bool FOVBlastActive() const { return m_FOVBlastActive; }
  bool LookingBack() const { return m_LookBack; }
  bool LookingRight() const { return m_LookRight; }
  bool LookingLeft() const { return m_LookLeft; }
  platform::Camera* AffectedCamera() const { return m_AffectedCamera.get(); }

  /// Layers the clip check sees: all but 2 ("ignore ray cast") and 13 and above.
  static constexpr int kClipLayers = 8187;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void PlaceCameraInHoodView(bool back, bool right, bool left);
  void PlaceWantedPosition(bool back, bool right, bool left);
  core::Vector3 ChaseHeading() const;

  platform::Ref<platform::Rigidbody> m_Body;
  float m_DistanceFromCar = 0;  ///< along the chase heading; negative is behind (m)
  std::int16_t m_AtPos = 3;
  std::int16_t m_TotalPos = 4;
  platform::Ref<platform::Transform> m_CameraPos1;
  platform::Ref<platform::Transform> m_CameraPos2;
  platform::Ref<platform::Transform> m_CameraPos3;
  platform::Ref<platform::Transform> m_CameraPos4;
  platform::Ref<platform::Transform> m_LeftView;
  platform::Ref<platform::Transform> m_RightView;
  platform::Ref<platform::Transform> m_RearView;
  platform::Ref<platform::Transform> m_DefaultLookAtPos;
  bool m_LookBack = false;
  bool m_LookRight = false;
  bool m_LookLeft = false;
  bool m_FOVBlastActive = false;
  float m_FOVTotalTime = 0;      ///< (s)
  float m_FOVTotalTimePass = 0;  ///< (s)
  float m_FOVChange = 0;         ///< (degrees)
  float m_FOVBase = 0;           ///< (degrees)
  // A handle: in the hood view the camera rides on the car and goes if the car is removed.
  platform::Ref<platform::Camera> m_AffectedCamera;
  int m_LayerMask = 0;
  // The marker this rig made, removed if InIt runs again.
  platform::Ref<platform::GameObject> m_Marker;
};
