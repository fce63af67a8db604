#include "cameras/CarCameraSystem.h"

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {

// From this speed (m/s) on, the chase heading is the direction of travel.
constexpr float kFullSwingSpeed = 30;

}  // namespace

void CarCameraSystem::Awake() {
  m_AffectedCamera = gameObject().GetComponentInChildren<platform::Camera>();
  if (!m_MainCamera) m_MainCamera = m_AffectedCamera;
}

void CarCameraSystem::InIt(core::Vector3 offSet, platform::Transform* player, platform::Transform* lookAtPos,
                           platform::Transform* wantedPos1, platform::Transform* wantedPos2,
                           platform::Transform* wantedPos3, platform::Transform* wantedPos4,
                           platform::Transform* hoodLookAt, platform::Transform* LeftPos, platform::Transform* RightPos,
                           platform::Transform* BackPos) {
  if (!player) {
    platform::Log::Warning("Car Camera System - No Car To Follow");
    return;
  }
  // A second set-up replaces the marker of the first instead of leaving it behind.
  if (platform::GameObject* old = m_Marker.get()) engine().Destroy(*old);
  platform::GameObject& marker = engine().CreateObject("CameraWantedPosition");
  m_Marker = &marker;
  marker.transform().SetPosition(transform().position());

  // A camera added to the rig after this component still gets found.
  if (!m_AffectedCamera) m_AffectedCamera = gameObject().GetComponentInChildren<platform::Camera>();
  if (!m_MainCamera) m_MainCamera = m_AffectedCamera;
  CameraSystem::InIt(offSet, player, lookAtPos, &marker.transform());
  m_CameraPos1 = wantedPos1;
  m_CameraPos2 = wantedPos2;
  m_CameraPos3 = wantedPos3;
  m_CameraPos4 = wantedPos4;
  m_DefaultLookAtPos = lookAtPos;
  m_HoodLookAtPos = hoodLookAt;
  ChangeView();
  m_Body = player->gameObject().GetComponent<platform::Rigidbody>();
  m_CameraBody = gameObject().GetComponent<platform::Rigidbody>();
  m_LeftView = LeftPos;
  m_RightView = RightPos;
  m_RearView = BackPos;
  m_LayerMask = kClipLayers;
}

void CarCameraSystem::ChangeView() {
  // Before the car is known there are no mounts to move to.
  if (!m_Inisalized) return;
  const bool fromHood = m_AtPos == 4;
  m_AtPos = static_cast<std::int16_t>(m_AtPos - 1);
  if (m_AtPos > m_TotalPos) {
    m_AtPos = 1;
  } else if (m_AtPos <= 0) {
    m_AtPos = m_TotalPos;
  }

  platform::Camera* camera = m_AffectedCamera.get();
  if (m_AtPos >= 1 && m_AtPos <= 3) {
    const platform::Ref<platform::Transform>& mount =
        m_AtPos == 1 ? m_CameraPos1 : (m_AtPos == 2 ? m_CameraPos2 : m_CameraPos3);
    if (mount) {
      m_DistanceFromCar = mount->localPosition().z;
      m_OffSet = mount->localPosition();
    }
    m_LookAtPos = m_DefaultLookAtPos;
    if (camera) {
      camera->transform().SetParent(&transform(), false);
      camera->transform().SetLocalPosition(core::Vector3::zero());
      camera->transform().SetLocalRotation(core::Quaternion::identity());
    }
  } else if (m_AtPos == 4) {
    if (camera && m_CameraPos4) {
      camera->transform().SetParent(m_CameraPos4.get(), false);
      camera->transform().SetLocalPosition(core::Vector3::zero());
      camera->transform().SetRotation(m_CameraPos4->rotation());
    }
  } else {
    platform::Log::Warning("Camera Out Of range");
  }
  // The mount's z lives on as the distance along the chase heading.
  m_OffSet.z = 0;
  // The rig idled at the last chase marker while the camera rode the hood; the car has
  // driven on since, and the view would sweep in from back there.
  if (fromHood) SnapToView();
}

void CarCameraSystem::LookLeft() {
  m_LookLeft = true;
  m_LookAtPos = m_Player;
}

void CarCameraSystem::LookRight() {
  m_LookRight = true;
  m_LookAtPos = m_Player;
}

void CarCameraSystem::LookBack() {
  m_LookBack = true;
  m_LookAtPos = m_Player;
}

void CarCameraSystem::LookForward() {
  m_LookBack = false;
  m_LookRight = false;
  m_LookLeft = false;
  m_LookAtPos = m_DefaultLookAtPos;
}

void CarCameraSystem::AddCameraFOVBlast(float FOVChange, float TotalTime) {
  m_FOVBase = m_MainCamera ? m_MainCamera->fieldOfView : 0;
  m_FOVChange = FOVChange;
  m_FOVTotalTime = TotalTime;
  m_FOVTotalTimePass = 0;
  m_FOVBlastActive = true;
}

void CarCameraSystem::SnapToView() {
  if (!m_Inisalized || !m_Player || !m_WantedPosition || m_AtPos == 4) return;
  PlaceWantedPosition(m_LookBack, m_LookRight && !m_LookBack, m_LookLeft && !m_LookRight && !m_LookBack);
  ClipCheck(m_LayerMask);
  transform().SetPosition(m_WantedPosition->position());
  CameraLookAt();
  if (m_CameraBody) m_CameraBody->SetVelocity(core::Vector3::zero());
}

void CarCameraSystem::Update() {
  // The blast keeps time with the shake: it only moves while one runs.
  if (!m_FOVBlastActive || !m_Active || !m_MainCamera) return;
  platform::Camera& camera = *m_MainCamera;
  const float frame = engine().time().deltaTime();
  m_FOVTotalTimePass += frame;
  const float rise = m_FOVTotalTime * 0.25f;
  if (!(rise > 0)) {
    // A blast of no length has nowhere to go but back to its base.
    camera.fieldOfView = m_FOVBase;
    m_FOVBlastActive = false;
    return;
  }
  if (m_FOVTotalTimePass < rise) {
    camera.fieldOfView += frame * m_FOVChange / rise;
    return;
  }
  camera.fieldOfView += frame * m_FOVChange / (rise * -3);
  if (camera.fieldOfView <= m_FOVBase) {
    camera.fieldOfView = m_FOVBase;
    m_FOVBlastActive = false;
  }
}

void CarCameraSystem::FixedUpdate() {
  if (!m_Inisalized || !m_IsActive) return;
  if (!m_Player) {
    // The car is gone (after a win or a loss): stay where it left us.
    if (m_CameraBody) m_CameraBody->SetVelocity(core::Vector3::zero());
    return;
  }
  const bool back = m_LookBack;
  const bool right = !back && m_LookRight;
  const bool left = !back && !right && m_LookLeft;

  if (m_AtPos == 4) {
    PlaceCameraInHoodView(back, right, left);
  } else {
    PlaceWantedPosition(back, right, left);
    CameraLookAt();
    ClipCheck(m_LayerMask);
  }
  UpdateCameraVelocity();
  CameraShake();
}

void CarCameraSystem::PlaceCameraInHoodView(bool back, bool right, bool left) {
  platform::Camera* camera = m_AffectedCamera.get();
  if (!camera) return;
  platform::Transform& view = camera->transform();
  const core::Vector3 up = core::Vector3::up();
  if (back) {
    view.SetLocalRotation(core::Quaternion::AngleAxis(180, up));
    view.SetLocalPosition(core::Vector3{0, 0.15f, -2});
  } else if (right) {
    view.SetLocalRotation(core::Quaternion::AngleAxis(90, up));
    view.SetLocalPosition(core::Vector3{0, 0, 0.5f});
  } else if (left) {
    view.SetLocalRotation(core::Quaternion::AngleAxis(-90, up));
    view.SetLocalPosition(core::Vector3{0, 0, 0.5f});
  } else {
    view.SetLocalRotation(core::Quaternion::identity());
    view.SetLocalPosition(core::Vector3::zero());
  }
}

void CarCameraSystem::PlaceWantedPosition(bool back, bool right, bool left) {
  if (!m_WantedPosition) return;
  const platform::Ref<platform::Transform>& lookPoint = back ? m_RearView : (right ? m_RightView : m_LeftView);
  if ((back || right || left) && lookPoint) {
    m_WantedPosition->SetPosition(lookPoint->position());
    return;
  }
  m_WantedPosition->SetPosition(m_Player->position() + m_OffSet + ChaseHeading() * m_DistanceFromCar);
}

core::Vector3 CarCameraSystem::ChaseHeading() const {
  if (!m_Body) return m_Player->forward();
  const core::Vector3 velocity = m_Body->velocity();
  const core::Vector3 nose = m_Body->transform().forward();
  core::Vector3 travel = velocity.normalized();
  // Reversing, the travel points behind the nose: a swing toward it would turn through a
  // plane picked by the body's slightest bounce, over the roof or into the ground. The
  // mirrored travel keeps the view behind the car, following the reversing arc.
  if (core::Vector3::Dot(travel, nose) < 0) travel = -travel;
  return core::Vector3::Slerp(nose, travel, velocity.magnitude() / kFullSwingSpeed);
}
