/*
 * Stores each pose relative to the parent and works out world values by climbing the parent chain
 * on every call, with nothing cached. World setters convert into the parent's space first, so
 * moving a parent carries its descendants without touching them. Each link is held twice, as a
 * pointer in the child and an entry in the parent's ordered list, and both must change together.
 * The chain must never loop, because the climbs end only at a null parent.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {
namespace {

using core::Quaternion;
using core::Vector3;

Vector3 Multiply(const Vector3& a, const Vector3& b) { return Vector3{a.x * b.x, a.y * b.y, a.z * b.z}; }

// Dividing by a zero scale axis would give infinities; a flattened axis maps to 0.
float SafeInverse(float value) { return std::fabs(value) > 1e-12f ? 1.0f / value : 0.0f; }
Vector3 Divide(const Vector3& a, const Vector3& b) {
  return Vector3{a.x * SafeInverse(b.x), a.y * SafeInverse(b.y), a.z * SafeInverse(b.z)};
}

}  // namespace

std::weak_ptr<const void> Transform::LifeToken() const { return owner_->LifeToken(); }

void Transform::SetLocalRotation(const Quaternion& value) { localRotation_ = value.normalized(); }

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { localRotation_ = Quaternion::Euler(degrees); }

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->rotation() * localRotation_;
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return Multiply(parent_->lossyScale(), localScale_);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetPosition(const Vector3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quaternion& world) {
  const Quaternion normalized = world.normalized();
  // World rotation is parent times local, so the local one is the parent's inverse times the world
  // one.
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * normalized).normalized() : normalized;
}

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::forward() const { return rotation() * Vector3{0, 0, 1}; }
Vector3 Transform::right() const { return rotation() * Vector3{1, 0, 0}; }
Vector3 Transform::up() const { return rotation() * Vector3{0, 1, 0}; }

// Scales, rotates, then moves, once per level up to the root. With scale 2, no rotation and
// position (1, 0, 0), the local point (3, 0, 0) becomes (7, 0, 0) in the parent.
Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 point = localRotation_ * Multiply(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(point) : point;
}

// Undoes the same steps in reverse, starting from the root: (7, 0, 0) less (1, 0, 0), divided by
// 2, is (3, 0, 0) again. An axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return Divide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

// Directions are only rotated; position and scale play no part, so length is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(rotation()) * world;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 direction = worldTarget - position();
  // A target at the object's own position gives no direction to face, so the rotation stays as it
  // is.
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  // Multiplying on the right applies the turn in the object's own frame; on the left it would turn
  // about the parent's axes.
  SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Climbs from the new parent to its root; meeting this object on the way means the link would
  // close a loop.
  for (const Transform* at = newParent; at; at = at->parent_) {
    if (at == this) {
      Log::Error("[Scene] cannot parent '" + owner_->name() + "' under itself or its own child '" +
                 newParent->owner_->name() + "'");
      return;
    }
  }
  // Taken before detaching, since these values depend on the old parent chain.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    // A child lives and dies with its parent's scene.
    if (&parent_->owner_->scene() != &owner_->scene()) owner_->MoveToScene(parent_->owner_->scene());
  }
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
    localScale_ = parent_ ? Divide(worldScale, parent_->lossyScale()) : worldScale;
  }
}

// Leaves the local pose alone, so the world pose changes unless the caller restores it.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, so the list size is the last valid slot. With children a, b, c,
  // moving a to index 2 or to 99 gives b, c, a.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->owner_->name() == name) return child;
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return *at;
}

bool Transform::IsChildOf(const Transform& other) const {
  // Starts at the object itself, so a transform counts as its own child here.
  for (const Transform* at = this; at; at = at->parent_) {
    if (at == &other) return true;
  }
  return false;
}

}  // namespace platform
