#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace platform {

class GameObject;

/// Position, rotation and scale of a scene object, relative to its parent, with the
/// parent and the ordered children.
///
/// World values are composed from the parent chain on demand. Scale composes per axis,
/// so a non-uniform scale under a rotated parent is approximate (no shear), which is all
/// the game's low-poly scenes need.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  std::weak_ptr<const void> LifeToken() const;

  // Local pose.
  const core::Vector3& localPosition() const { return localPosition_; }
  const core::Quaternion& localRotation() const { return localRotation_; }
  const core::Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const core::Vector3& value) { localPosition_ = value; }
  void SetLocalRotation(const core::Quaternion& value);
  void SetLocalScale(const core::Vector3& value) { localScale_ = value; }
  core::Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const core::Vector3& degrees);

  // World pose.
  core::Vector3 position() const;
  core::Quaternion rotation() const;
  core::Vector3 lossyScale() const;
  core::Vector3 eulerAngles() const;
  void SetPosition(const core::Vector3& world);
  void SetRotation(const core::Quaternion& world);
  void SetEulerAngles(const core::Vector3& degrees);
  void SetPositionAndRotation(const core::Vector3& position, const core::Quaternion& rotation);

  // The object's own axes in world space.
  core::Vector3 forward() const;
  core::Vector3 right() const;
  core::Vector3 up() const;

  core::Vector3 TransformPoint(const core::Vector3& local) const;
  core::Vector3 InverseTransformPoint(const core::Vector3& world) const;
  core::Vector3 TransformDirection(const core::Vector3& local) const;
  core::Vector3 InverseTransformDirection(const core::Vector3& world) const;

  /// Turns the object so its forward axis points at `worldTarget`.
  void LookAt(const core::Vector3& worldTarget, const core::Vector3& worldUp = core::Vector3{0, 1, 0});
  void Translate(const core::Vector3& worldOffset) { SetPosition(position() + worldOffset); }
  /// Rotates by Euler angles (degrees) about the object's own axes.
  void Rotate(const core::Vector3& eulerDegrees);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents, keeping the world pose unless `worldPositionStays` is false.
  /// A null parent makes the object a root. Refuses (and logs) a parent that is this
  /// object or one of its descendants.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  /// The direct child with this name, or null.
  Transform* Find(std::string_view name) const;
  Transform& root();
  bool IsChildOf(const Transform& other) const;

 private:
  friend class Engine;
  friend class GameObject;
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  core::Vector3 localPosition_{0, 0, 0};
  core::Quaternion localRotation_{0, 0, 0, 1};
  core::Vector3 localScale_{1, 1, 1};
};

}  // namespace platform
