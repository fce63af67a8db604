/*
 * Maps between world space and pixels of the camera's target, and lists the camera with the render
 * world between enable and disable. Both mappings go through the clamped viewport, whose size is
 * read from the target at each call, so nothing here goes stale when the target or a field
 * changes. ScreenPointToRay undoes by hand what WorldToScreenPoint does with matrices, so a change
 * to one must be matched in the other.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <array>

#include "core/Mathf.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

core::Matrix4x4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  return core::Matrix4x4::WorldToCamera(t.position(), t.rotation());
}

core::Matrix4x4 Camera::ProjectionMatrix(float aspectRatio) const {
  return core::Matrix4x4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : engine().screen().width; }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : engine().screen().height; }

// The viewport is clamped to its target, as a drawing backend's scissor would clamp it.
float Camera::pixelX() const { return std::clamp(rect.x, 0.0f, 1.0f) * static_cast<float>(targetWidth()); }
float Camera::pixelY() const { return std::clamp(rect.y, 0.0f, 1.0f) * static_cast<float>(targetHeight()); }
float Camera::pixelWidth() const {
  const float x = std::clamp(rect.x, 0.0f, 1.0f);
  // Both edges are clamped before subtracting, so only the part outside is lost: x = -0.25 with
  // width 0.5 leaves 0 to 0.25, a quarter of the target.
  return (std::clamp(rect.x + rect.width, 0.0f, 1.0f) - x) * static_cast<float>(targetWidth());
}
float Camera::pixelHeight() const {
  const float y = std::clamp(rect.y, 0.0f, 1.0f);
  return (std::clamp(rect.y + rect.height, 0.0f, 1.0f) - y) * static_cast<float>(targetHeight());
}

float Camera::aspect() const {
  const float h = pixelHeight();
  // An empty viewport has no ratio; 1 keeps a division by zero out of the projection.
  return h > 0.0f ? pixelWidth() / h : 1.0f;
}

core::Vector3 Camera::WorldToScreenPoint(const core::Vector3& world) const {
  const std::array<float, 4> clip = (ProjectionMatrix(aspect()) * ViewMatrix()).MultiplyHomogeneous(world);
  const float w = clip[3];  // the distance in front of the camera
  // At w = 0 the point lands in the viewport's middle instead of at infinity.
  const float inverse = w != 0.0f ? 1.0f / w : 0.0f;
  const float ndcX = clip[0] * inverse;
  const float ndcY = clip[1] * inverse;
  return {pixelX() + (ndcX * 0.5f + 0.5f) * pixelWidth(), pixelY() + (ndcY * 0.5f + 0.5f) * pixelHeight(), w};
}

Ray Camera::ScreenPointToRay(const core::Vector3& screen) const {
  const float width = pixelWidth();
  const float height = pixelHeight();
  const float ndcX = width > 0.0f ? (screen.x - pixelX()) / width * 2.0f - 1.0f : 0.0f;
  const float ndcY = height > 0.0f ? (screen.y - pixelY()) / height * 2.0f - 1.0f : 0.0f;
  // Worked out in camera space rather than through the inverse projection, which loses
  // precision with a far plane a thousand times the near one.
  const float halfHeight = core::Mathf::Tan(fieldOfView * core::Mathf::Deg2Rad * 0.5f);
  const core::Vector3 local{ndcX * halfHeight * aspect(), ndcY * halfHeight, 1.0f};
  const Transform& t = transform();
  const core::Quaternion rotation = t.rotation();
  // `local` has z = 1, so multiplying by the near distance puts the origin exactly on the near
  // plane; it must be scaled before normalizing.
  return {t.position() + rotation * (local * nearClipPlane), (rotation * local).normalized()};
}

void Camera::OnEnable() { RenderWorld::Join(engine().renderWorld().cameras_, *this); }
void Camera::OnDisable() { RenderWorld::Leave(engine().renderWorld().cameras_, *this); }

}  // namespace platform
