#include "cameras/ThirdPersonCamera.h"

#include "cameras/DragAxis.h"
#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using core::Vector3;

void ThirdPersonCamera::SetOrbitRing(OrbitPosition position, OrbitRing orbit) {
  switch (position) {
    case OrbitPosition::Top:
      topRing = orbit;
      break;
    case OrbitPosition::Middle:
      middleRing = orbit;
      break;
    case OrbitPosition::Bottom:
      bottomRing = orbit;
      break;
  }
}

void ThirdPersonCamera::Start() { referenceHeight = middleRing.height; }

void ThirdPersonCamera::Update() {
  // A stopped clock (a pause) freezes the camera where it is.
  if (engine().time().timeScale() <= 0) return;
  if (!HasTargets()) return;
  SetNormalVectors();
  SetPosition();
  SetRotation();
  // Last, so the sway is seen; the next frame's positioning starts afresh from the ring.
  ApplyEffects();
}

bool ThirdPersonCamera::HasTargets() {
  if (follow && lookAt) {
    warnedNoTarget = false;
    return true;
  }
  // Once per spell: the car goes after a win, and a line every frame would flood the log.
  if (!warnedNoTarget) platform::Log::Warning("Third Person Camera - No Target Set");
  warnedNoTarget = true;
  return false;
}

void ThirdPersonCamera::SetNormalVectors() {
  up = useTargetNormal ? follow->transform().up() : Vector3::up();
  right = Vector3::Cross(up, Vector3::right());
  forward = Vector3::Cross(up, right);
}

void ThirdPersonCamera::SetPosition() {
  ReadInputs();
  referenceDistance = 0;
  cameraRing = GetCameraRing();
  referenceHeight = cameraRing.height;
  const float border = cameraRing.GetBorderDistanceToReference();
  // The ring's radius as a distance; rounding must not take the root below zero.
  referenceDistance = core::Mathf::Sqrt(core::Mathf::Max(0.0f, border * border - referenceHeight * referenceHeight));
  referenceDistance = ApplyZoomOutOnMotion(referenceDistance);
  if (avoidClipping) CorrectClipping(core::Mathf::Min(border, clipDistance));

  const float height = avoidClipping ? noClippingHeight : referenceHeight;
  const float distance = avoidClipping ? noClippingDistance : referenceDistance;
  const Vector3 pivot = follow->transform().position();
  platform::Transform& camera = transform();
  camera.SetPosition(pivot + up * height - forward * distance);

  // Round the orbit axis by the orbit angle, turning the camera with it.
  const core::Quaternion turn = core::Quaternion::AngleAxis(cameraTranslation, up);
  camera.SetPositionAndRotation(pivot + turn * (camera.position() - pivot), turn * camera.rotation());
}

void ThirdPersonCamera::SetRotation() {
  LookAt(up, lookAt->transform());
  transform().Rotate(up * horizontalTilt + forward * verticalTilt);
  ApplyPositionOffset();
}

void ThirdPersonCamera::ReadInputs() {
  // Neither the axes nor the locks apply until a finger holds the rotate area.
  if (!canReadInput) return;
  const platform::Input& input = engine().input();

  if (lockHeight) {
    referenceHeight = fixedHeight;
  } else {
    referenceHeight += DragAxis(input, verticalAxis, readingPointer) * verticalSensitivity * (invertY ? -1.0f : 1.0f);
  }

  if (lockTranslation) {
    cameraTranslation = fixedTranslation;
  } else {
    cameraTranslation += DragAxis(input, horizontalAxis, readingPointer) * verticalMultiplier * horizontalSensitivity *
                         (invertX ? -1.0f : 1.0f);
    // One wrap per frame is enough for a drag; exactly 360 stays.
    if (cameraTranslation > 360) {
      cameraTranslation -= 360;
    } else if (cameraTranslation < 0) {
      cameraTranslation += 360;
    }
  }
}

OrbitRing ThirdPersonCamera::GetCameraRing() const {
  const float h = referenceHeight;
  if (h >= topRing.height) return OrbitRing(topRing.radius, topRing.height);
  if (h >= middleRing.height) return OrbitRing(EaseLerpRingRadius(middleRing, topRing), h);
  if (h >= bottomRing.height) return OrbitRing(EaseLerpRingRadius(bottomRing, middleRing), h);
  return OrbitRing(bottomRing.radius, bottomRing.height);
}

float ThirdPersonCamera::EaseLerpRingRadius(OrbitRing r1, OrbitRing r2) const {
  const float t = core::Mathf::InverseLerp(r1.height, r2.height, referenceHeight);
  // Slow near the wider ring, quick near the narrower one.
  const float eased = r1.radius > r2.radius ? t * t : core::Mathf::Sqrt(t);
  return core::Mathf::Lerp(r1.radius, r2.radius, eased);
}

void ThirdPersonCamera::CorrectClipping(float raycastDistance) {
  noClippingHeight = referenceHeight;
  noClippingDistance = referenceDistance;
  if (avoidClippingLayerMask == 0 || raycastDistance <= 0) return;

  // Toward where the last frame left the camera: this frame's place is not known yet. A
  // camera pulled right onto the car has no such direction; its place on the ring gives one.
  const Vector3 origin = follow->transform().position();
  Vector3 direction = (transform().position() - origin).normalized();
  if (direction == Vector3::zero()) {
    direction =
        (core::Quaternion::AngleAxis(cameraTranslation, up) * (up * referenceHeight - forward * referenceDistance))
            .normalized();
  }
  if (direction == Vector3::zero()) return;

  platform::RaycastQuery query;
  query.layerMask = avoidClippingLayerMask;
  query.triggers = platform::QueryTriggerInteraction::Ignore;
  // The car's own body never stands between the car and its camera.
  query.ignoreBody = follow->GetComponent<platform::Rigidbody>();
  platform::RaycastHit hit;
  if (!engine().physics().Raycast(origin, direction, hit, raycastDistance, query)) return;

  // A wall nearer than the offset would put the camera through the car onto the mirrored
  // side, and the next frame's ray from there back onto the ring: it stops at the car instead.
  const float k = core::Mathf::Max(0.0f, hit.distance - clippingOffset);
  noClippingHeight = k * referenceHeight / raycastDistance;
  noClippingDistance = k * referenceDistance / raycastDistance;
}

void ThirdPersonCamera::LookAt(Vector3 normal, const platform::Transform& target) {
  const Vector3 direction = (target.position() - transform().position()).normalized();
  // Right on the target there is nothing to aim along: keep the last aim.
  if (direction == Vector3::zero()) return;
  transform().SetLocalRotation(core::Quaternion::LookRotation(direction, normal));
}

void ThirdPersonCamera::ApplyPositionOffset() {
  platform::Transform& camera = transform();
  camera.SetPosition(camera.position() + camera.right() * horizontalOffset + camera.up() * verticalOffset);
}

bool ThirdPersonCamera::FollowSpeed(float& speed) const {
  const auto* body = follow ? follow->GetComponent<platform::Rigidbody>() : nullptr;
  if (!body) return false;
  speed = body->velocity().magnitude();
  return true;
}

float ThirdPersonCamera::ApplyZoomOutOnMotion(float distance) const {
  float speed = 0;
  if (!FollowSpeed(speed)) return distance;
  return distance * zoomOutOnMotion.GetDistanceIncreaseForSpeed(speed);
}

void ThirdPersonCamera::ApplyEffects() {
  if (motionShake.enabled) ApplyMotionShake();
}

void ThirdPersonCamera::ApplyMotionShake() {
  float speed = 0;
  if (!FollowSpeed(speed)) return;
  const Vector3 shake = motionShake.Update(speed, engine().time().deltaTime());
  platform::Transform& camera = transform();
  camera.SetPosition(camera.position() + camera.right() * shake.x + camera.up() * shake.y);
}
