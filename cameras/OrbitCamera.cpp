/*
 * Keeps a yaw and a pitch that drag velocities push along, and places the camera on a sphere round
 * the target from them. Update feeds auto-rotation into the yaw velocity; LateUpdate then adds the
 * drag, advances the angles, applies the zoom, hides or restores barriers, moves the camera and
 * damps the velocities for the next frame. The renderers it hid are kept in a list, so only those
 * are shown again.
 */
#include "cameras/OrbitCamera.h"

#include <algorithm>

#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

float OrbitCamera::ClampAngle(float angle, float min, float max) {
  // At most one turn is folded back before the limits apply: 370 becomes 10.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return core::Mathf::Clamp(angle, min, max);
}

void OrbitCamera::Start() {
  _camera = gameObject().GetComponent<platform::Camera>();
  autoRotateValue = 1;
  const core::Vector3 angles = transform().eulerAngles();
  rotationYAxis = angles.y;
  rotationXAxis = angles.x;
  // Physics must not turn the camera against the rotation set in LateUpdate.
  if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) body->SetFreezeRotation(true);
}

void OrbitCamera::Update() {
  // Damping balances this gain: with speed 1 and `smoothTime` 2 the drift settles near 1 / 2 = 0.5
  // degrees per frame.
  if (autoRotateOn) velocityX += autoRotateSpeed * autoRotateValue * engine().time().deltaTime();
  // Set after its use above, so a change of direction takes effect one frame later.
  autoRotateValue = autoRotateReverse ? -1.0f : 1.0f;
}

void OrbitCamera::LateUpdate() {
  if (!_camera || !_camera->enabled()) {
    // Off screen: barriers it hid must not stay invisible in the view that took over.
    EnableLastDetectedMesh();
    return;
  }
  if (!target) {
    if (!warnedNoTarget) platform::Log::Warning("Orbit Camera - No Target Set");
    warnedNoTarget = true;
    return;
  }
  warnedNoTarget = false;
  const platform::Input& input = engine().input();
  float dx = input.GetAxis("Mouse X");
  float dy = input.GetAxis("Mouse Y");
  bool dragging = isRotating && input.GetMouseButton(0);
  if (isRotating && rotatingPointer != platform::PointerEventData::kMousePointerId) {
    // The finger that went down on the rotate area, wherever it is in the order of touches.
    const platform::Touch* finger = input.FindTouchById(rotatingPointer);
    dragging = finger != nullptr;
    dx = finger ? finger->deltaPosition.x : 0;
    dy = finger ? finger->deltaPosition.y : 0;
  } else if (input.touchCount() > 0 && isRotating) {
    dx = input.GetTouch(0).deltaPosition.x;
    dy = input.GetTouch(0).deltaPosition.y;
  }
  if (dragging) {
    velocityX += dx * xSpeed * 0.04f;
    velocityY += dy * ySpeed * 0.02f;
    velocityX = core::Mathf::Clamp(velocityX, -maxVelocityX, maxVelocityX);
  }
  rotationYAxis += velocityX;
  rotationXAxis -= velocityY;
  rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
  const core::Quaternion rotation = core::Quaternion::Euler(rotationXAxis, rotationYAxis, 0);
  // The clamped value is stored, so scrolling past a limit leaves nothing to scroll back.
  distance = core::Mathf::Clamp(distance - 5 * input.GetAxis("Mouse ScrollWheel"), distanceMin, distanceMax);

  // From the car to where the camera was last frame: the first thing in between.
  platform::RaycastHit hit;
  const core::Vector3 from = target->position();
  // Only the first hit counts: any other object met before a barrier restores the hidden ones.
  if (engine().physics().Linecast(from, transform().position(), hit) && hit.gameObject() &&
      hit.gameObject()->CompareTag("Barrier")) {
    DisableMeshRendering(*hit.gameObject());
  } else {
    EnableLastDetectedMesh();
  }

  transform().SetRotation(rotation);
  transform().SetPosition(target->position() + rotation * core::Vector3{0, 0, -distance});

  const float damping = engine().time().deltaTime() * smoothTime;
  velocityX = core::Mathf::Lerp(velocityX, 0, damping);
  velocityY = core::Mathf::Lerp(velocityY, 0, damping);
}

void OrbitCamera::DisableMeshRendering(platform::GameObject& hit) {
  auto* renderer = hit.GetComponent<platform::MeshRenderer>();
  // A renderer that something else switched off is not listed, so it is not switched on later.
  if (!renderer || !renderer->enabled()) return;
  // Only the drawing stops; the line can still hit the barrier next frame, which keeps it hidden.
  renderer->SetEnabled(false);
  const bool listed = std::any_of(detectedMeshRenderers.begin(), detectedMeshRenderers.end(),
                                  [renderer](const auto& ref) { return ref.get() == renderer; });
  if (!listed) detectedMeshRenderers.emplace_back(renderer);
}

void OrbitCamera::EnableLastDetectedMesh() {
  for (const auto& ref : detectedMeshRenderers) {
    // A renderer removed in the meantime reads as null and is passed over.
    if (platform::MeshRenderer* renderer = ref.get(); renderer && !renderer->enabled()) renderer->SetEnabled(true);
  }
  detectedMeshRenderers.clear();
}
