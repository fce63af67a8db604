#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

#include "core/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

class Collider;
class Mesh;
struct TriangleMeshData;

/// A collider's shape as Bullet sees it, with what the world needs to place and weigh it.
struct ColliderShape {
  // The tree first: a scaled mesh in `own` refers to it, so it must go last.
  std::shared_ptr<TriangleMeshData> mesh;           ///< a static mesh's tree, shared between colliders
  std::unique_ptr<btCollisionShape> own;            ///< box, sphere, capsule, hull or a scaled mesh
  btTransform offset = btTransform::getIdentity();  ///< `center`, scaled, in the object's frame
  float volume = 0;                                 ///< for the body's mass share and centre (m³)

  /// Null when the collider had nothing to collide with (an empty mesh).
  btCollisionShape* get() const;
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Unknown };

/// Everything a collider's Bullet shape and object were made from, except the object's
/// scale and pose. Compared every step, so a field changed after the collider went live
/// takes effect at the next step.
struct ColliderSettings {
  ShapeKind kind = ShapeKind::Unknown;
  core::Vector3 size;
  core::Vector3 center;
  float radius = 0;
  float height = 0;
  int direction = 0;
  const Mesh* mesh = nullptr;
  bool trigger = false;
  float friction = 0;
  float bounciness = 0;
  bool operator==(const ColliderSettings&) const = default;

  /// Whether the collider still has these settings: `SettingsOf(collider, kind) == *this`
  /// without making a copy, since every collider is asked every step.
  bool Match(const Collider& collider) const {
    if (collider.isTrigger != trigger || collider.center != center || collider.material.friction != friction ||
        collider.material.bounciness != bounciness) {
      return false;
    }
    switch (kind) {
      case ShapeKind::Box:
        return static_cast<const BoxCollider&>(collider).size == size;
      case ShapeKind::Sphere:
        return static_cast<const SphereCollider&>(collider).radius == radius;
      case ShapeKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        return capsule.radius == radius && capsule.height == height && capsule.direction == direction;
      }
      case ShapeKind::Mesh:
        return static_cast<const MeshCollider&>(collider).mesh.get() == mesh;
      case ShapeKind::Unknown:
        return true;
    }
    return true;
  }
};

/// Builds colliders' shapes. Static triangle meshes are built once per mesh and shared, so
/// a course of identical meshes does not rebuild the same tree.
///
/// Known limits: scale is taken per axis from the object's lossy scale (mirroring is
/// ignored); a mesh on a moving body becomes the convex hull of its vertices.
class ColliderShapes {
 public:
  ColliderShape Build(const Collider& collider, bool onMovingBody);
  /// The kind of collider (one look-up; the world keeps it).
  static ShapeKind KindOf(const Collider& collider);
  /// Its settings now; cheap enough to read every step.
  static ColliderSettings SettingsOf(const Collider& collider, ShapeKind kind);

 private:
  std::shared_ptr<TriangleMeshData> TreeFor(const std::shared_ptr<const Mesh>& mesh);
  std::vector<std::weak_ptr<TriangleMeshData>> trees_;
};

}  // namespace platform
