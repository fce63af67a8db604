/*
 * Steers a free camera rig by setting velocities on its rigid body. InIt stores the targets and
 * calls Activate; after that the step methods meet in m_WantedPosition: ClipCheck pulls that
 * marker out of walls, UpdateCameraVelocity turns the gap to it into a velocity, and CameraShake
 * adds to that velocity. None of these steps is called from here, so a derived rig has to run them
 * in that order each physics step.
 */
#include "cameras/CameraSystem.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/Mathf.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {

// Length of one shake cycle: a zero (or nonsense) count gives the longest cycle, so that axis
// barely moves instead of dividing by zero.
float CycleLengthOf(float duration, float shakes) {
  // Four shakes in 2 s give cycles of 0.5 s. 2/0 is infinity, which the clamp brings down, but 0/0
  // is NaN, which compares false with both bounds and so is tested apart.
  const float length = duration / shakes;
  if (std::isnan(length)) return std::numeric_limits<float>::max();
  return core::Mathf::Clamp(length, 0.00001f, std::numeric_limits<float>::max());
}

}  // namespace

void CameraSystem::InIt(core::Vector3 offSet, platform::Transform* player, platform::Transform* lookAtPos,
                        platform::Transform* wantedPos) {
  m_OffSet = offSet;
  m_WantedPosition = wantedPos;
  m_LookAtPos = lookAtPos;
  m_Player = player;
  // Fetched before Activate, which sets this body up. Without one the rig still activates and can
  // turn, but the velocity steps return early.
  m_CameraBody = gameObject().GetComponent<platform::Rigidbody>();
  if (!m_CameraBody) {
    platform::Log::Warning("Camera System - '" + gameObject().name() + "' has no rigid body to move");
  }
  m_Inisalized = true;
  Activate();
}

void CameraSystem::Activate() {
  if (m_CameraBody) {
    m_CameraBody->SetKinematic(false);
    m_CameraBody->interpolation = platform::RigidbodyInterpolation::Interpolate;
  }
  m_IsActive = true;
  SetEnabled(true);
}

void CameraSystem::Deativate() {
  if (m_CameraBody) {
    // Activate sets no velocity itself, so clearing it here is what lets the rig start again from
    // rest.
    m_CameraBody->SetVelocity(core::Vector3::zero());
    m_CameraBody->SetKinematic(true);
    m_CameraBody->interpolation = platform::RigidbodyInterpolation::None;
  }
  m_IsActive = false;
  SetEnabled(false);
}

void CameraSystem::FirstPersonMode(platform::Transform* parent) {
  // Runs ahead of the null check, so a call without a parent still stops the rig where it stands.
  Deativate();
  if (!parent) return;
  transform().SetPositionAndRotation(parent->position(), parent->rotation());
  transform().SetParent(parent);
}

void CameraSystem::ThirdPersonMode() {
  transform().SetParent(nullptr, true);
  Activate();
}

void CameraSystem::LerpCameraFOV(float to, float lerpSpeed) {
  if (!m_MainCamera) return;
  // lerpSpeed is the share of the gap closed per call, not scaled by time: 60 toward 80 at 0.25
  // gives 65, then 68.75.
  m_MainCamera->fieldOfView = core::Mathf::Lerp(m_MainCamera->fieldOfView, to, lerpSpeed);
}

void CameraSystem::SetCameraFOV(float FOV) {
  if (!m_MainCamera) return;
  m_MainCamera->fieldOfView = FOV;
}

void CameraSystem::AddCameraShake(core::Vector2 numberOfShakes, float duration, core::Vector2 speed) {
  if (m_Active) return;
  m_Duration = duration;
  m_CycleLength.x = CycleLengthOf(duration, numberOfShakes.x);
  m_CycleLength.y = CycleLengthOf(duration, numberOfShakes.y);
  m_Speed = speed;
  m_CycleTime = core::Vector2{0, 0};
  m_Active = true;
}

void CameraSystem::ClipCheck(int mask) {
  if (!m_Player || !m_WantedPosition) return;
  const core::Vector3 from = m_Player->position();
  const core::Vector3 wanted = m_WantedPosition->position();
  const core::Vector3 direction = (wanted - from).normalized();
  const float distance = core::Vector3::Distance(from, wanted);
  if (direction == core::Vector3::zero()) return;

  platform::RaycastQuery query;
  query.layerMask = static_cast<std::uint32_t>(mask);
  query.triggers = platform::QueryTriggerInteraction::Ignore;
  // The ray starts one unit out from the player but keeps the full length, so a gap of 6 is
  // searched from 1 to 7, just past the marker.
  const std::vector<platform::RaycastHit> hits =
      engine().physics().RaycastAll(from + direction, direction, distance, query);
  // The car's own body and panels are not walls: anything under its root is skipped.
  const platform::Transform& car = m_Player->root();
  // The first hit off the car ends the loop, so the hits have to come nearest first.
  for (const platform::RaycastHit& hit : hits) {
    if (hit.collider && hit.collider->transform().IsChildOf(car)) continue;
    m_WantedPosition->SetPosition(hit.point + hit.normal * m_NormalMultiplyer);
    return;
  }
}

void CameraSystem::UpdateCameraVelocity() {
  if (!m_CameraBody || !m_WantedPosition) return;
  // Overwrites the velocity, so last step's shake does not pile up. A 2 m gap at gain 10 gives 20
  // m/s, or 0.4 m in a 0.02 s step; gain times step above 1 would overshoot.
  m_CameraBody->SetVelocity((m_WantedPosition->position() - transform().position()) * m_MoveSensitivity);
}

void CameraSystem::CameraLookAt() {
  if (!m_LookAtPos) return;
  transform().LookAt(m_LookAtPos->position(), core::Vector3::up());
}

void CameraSystem::CameraShake() {
  // The step that uses up the time still shakes; the next call lands here and lets AddCameraShake
  // accept a new one.
  if (!(m_Duration > 0)) {
    m_Active = false;
    return;
  }
  const float step = engine().time().deltaTime();
  m_Duration -= step;
  m_CycleTime.x += step;
  m_CycleTime.y += step;
  // Every finished cycle weakens its axis.
  if (m_CycleTime.x > m_CycleLength.x) {
    m_CycleTime.x = 0;
    m_Speed.x = m_Speed.x / 1.3f;
  }
  if (m_CycleTime.y > m_CycleLength.y) {
    m_CycleTime.y = 0;
    m_Speed.y = m_Speed.y / 1.3f;
  }
  // The sine's argument runs from -1 to 1 over a cycle, so the result goes from -0.84 to 0.84
  // times speed / length. With speed 1 and a 0.5 s cycle it starts at -1.68.
  const auto sweep = [](float t, float length, float speed) {
    return ShakeLinear(std::sin(2 * (t - length / 2) / length), 0, speed, length);
  };
  const float sideways = sweep(m_CycleTime.x, m_CycleLength.x, m_Speed.x);
  const float upward = sweep(m_CycleTime.y, m_CycleLength.y, m_Speed.y);
  if (!m_CameraBody) return;
  m_CameraBody->SetVelocity(m_CameraBody->velocity() + transform().right() * sideways + transform().up() * upward);
}

float CameraSystem::ShakeLinear(float time, float startValue, float changeInValue, float Duration) {
  return time * changeInValue / Duration + startValue;
}
