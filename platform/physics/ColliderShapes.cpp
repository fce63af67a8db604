/*
 * Makes Bullet shapes from collider components, with the object's scale worked into their size,
 * and takes the settings snapshots that later show whether a shape is out of date. `Build` also
 * returns the shape's offset from the object and a volume, which decides its share of a body's
 * mass. Unscaled and scaled static colliders of one mesh share a single triangle tree, held by the
 * shapes and only watched from here.
 */
#include "platform/physics/ColliderShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Mathf.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

/// One static mesh's triangles and tree. Bullet reads the mesh's own vertex array; the
/// indices are copied as ints because that is the index type Bullet walks.
struct TriangleMeshData {
  // The order matters: members are destroyed from last to first, so the tree goes before the
  // triangles it reads, and those before the indices and the mesh. Bullet keeps addresses inside
  // this struct, so it must not be copied or moved once filled.
  std::shared_ptr<const Mesh> mesh;
  std::vector<int> indices;
  btTriangleIndexVertexArray triangles;
  std::unique_ptr<btBvhTriangleMeshShape> tree;
};

namespace {

using core::Vector3;

constexpr float kPi = core::Mathf::PI;
// Bullet's default margin; thin shapes get less so the margin never eats the shape.
constexpr float kMaxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
// Smallest half extent or radius (m), so a size or scale of zero still gives a shape Bullet can
// handle.
constexpr float kMinimumSize = 1e-4f;

Vector3 AbsScale(const Vector3& scale) { return Vector3{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}; }
float Largest(const Vector3& v) { return std::max({v.x, v.y, v.z}); }

// Bullet follows the indices without checking them, so each must be below the vertex count: with 4
// vertices, 3 is the highest allowed. Indices must also form whole triangles.
bool UsableMesh(const Mesh* mesh) {
  if (!mesh || mesh->vertices.empty() || mesh->indices.size() < 3 || mesh->indices.size() % 3 != 0) return false;
  return std::all_of(mesh->indices.begin(), mesh->indices.end(),
                     [&](std::uint32_t index) { return index < mesh->vertices.size(); });
}

}  // namespace

btCollisionShape* ColliderShape::get() const {
  // A scaled static mesh has both: `own` is the scaling wrapper to use, and `mesh` keeps the tree
  // under it alive. With neither, the result is null and the collider collides with nothing.
  if (own) return own.get();
  return mesh ? mesh->tree.get() : nullptr;
}

ShapeKind ColliderShapes::KindOf(const Collider& collider) {
  if (dynamic_cast<const BoxCollider*>(&collider)) return ShapeKind::Box;
  if (dynamic_cast<const SphereCollider*>(&collider)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&collider)) return ShapeKind::Capsule;
  if (dynamic_cast<const MeshCollider*>(&collider)) return ShapeKind::Mesh;
  return ShapeKind::Unknown;
}

// `kind` must come from `KindOf` for the same collider, because the casts below are unchecked.
// Fields that belong to other kinds keep their defaults.
ColliderSettings ColliderShapes::SettingsOf(const Collider& collider, ShapeKind kind) {
  ColliderSettings settings;
  settings.kind = kind;
  settings.center = collider.center;
  settings.trigger = collider.isTrigger;
  settings.friction = collider.material.friction;
  settings.bounciness = collider.material.bounciness;
  switch (kind) {
    case ShapeKind::Box:
      settings.size = static_cast<const BoxCollider&>(collider).size;
      break;
    case ShapeKind::Sphere:
      settings.radius = static_cast<const SphereCollider&>(collider).radius;
      break;
    case ShapeKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      settings.radius = capsule.radius;
      settings.height = capsule.height;
      settings.direction = capsule.direction;
      break;
    }
    case ShapeKind::Mesh:
      // Only the address is kept, so vertices edited within the same mesh don't show up here.
      settings.mesh = static_cast<const MeshCollider&>(collider).mesh.get();
      break;
    case ShapeKind::Unknown:
      break;
  }
  return settings;
}

std::shared_ptr<TriangleMeshData> ColliderShapes::TreeFor(const std::shared_ptr<const Mesh>& mesh) {
  // Dropping the expired entries first is what lets the loop use each locked pointer without a
  // null check.
  std::erase_if(trees_, [](const std::weak_ptr<TriangleMeshData>& tree) { return tree.expired(); });
  for (const auto& weak : trees_) {
    // Compares the mesh pointer, not its contents: two equal meshes get a tree each.
    if (auto tree = weak.lock(); tree->mesh == mesh) return tree;
  }
  auto tree = std::make_shared<TriangleMeshData>();
  tree->mesh = mesh;
  tree->indices.assign(mesh->indices.begin(), mesh->indices.end());
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(tree->indices.size() / 3);
  // Bullet keeps this address, so `indices` must not grow or be reassigned afterwards.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(tree->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(mesh->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
  part.m_vertexStride = sizeof(Vector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  tree->triangles.addIndexedMesh(part, PHY_INTEGER);
  tree->tree = std::make_unique<btBvhTriangleMeshShape>(&tree->triangles, true);
  // Kept weakly, so the tree is freed with the last shape that uses it.
  trees_.push_back(tree);
  return tree;
}

ColliderShape ColliderShapes::Build(const Collider& collider, bool onMovingBody) {
  static_assert(sizeof(Vector3) == 3 * sizeof(float), "Bullet reads mesh vertices as packed floats");
  const Transform& frame = collider.transform();
  const Vector3 scale = AbsScale(frame.lossyScale());
  ColliderShape built;
  // The offset takes the signed scale, unlike the sizes, so mirroring moves the shape to the other
  // side: a centre at x = 1 with scale -2 lands at x = -2.
  built.offset.setOrigin(ToBullet(Vector3::Scale(collider.center, frame.lossyScale())));

  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    Vector3 half = Vector3::Scale(AbsScale(box->size), scale) * 0.5f;
    half = Vector3::Max(half, Vector3{kMinimumSize, kMinimumSize, kMinimumSize});
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    // A quarter of the thinnest half extent caps the margin: 0.02 gives 0.005, while 0.5 keeps the
    // full 0.04.
    shape->setMargin(std::min(kMaxMargin, 0.25f * std::min({half.x, half.y, half.z})));
    built.volume = 8.0f * half.x * half.y * half.z;
    built.own = std::move(shape);
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    // A sphere can't be stretched, so the largest axis counts: radius 0.5 under scale (1, 3, 2)
    // becomes 1.5.
    const float radius = std::max(std::fabs(sphere->radius) * Largest(scale), kMinimumSize);
    built.own = std::make_unique<btSphereShape>(radius);
    built.volume = 4.0f / 3.0f * kPi * radius * radius * radius;
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    const int axis = std::clamp(capsule->direction, 0, 2);
    const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    const float across = axis == 0   ? std::max(scale.y, scale.z)
                         : axis == 1 ? std::max(scale.x, scale.z)
                                     : std::max(scale.x, scale.y);
    // The cross-section stays round, so the larger of the two scales across the axis sets the
    // radius.
    const float radius = std::max(std::fabs(capsule->radius) * across, kMinimumSize);
    // Our height runs cap to cap; Bullet's is the straight part between the caps.
    const float straight = std::max(std::fabs(capsule->height) * along - 2.0f * radius, 0.0f);
    // Height 2 and radius 0.5 at scale 1 leave a straight part of 1. A height below twice the
    // radius leaves 0, which makes a ball.
    if (axis == 0) built.own = std::make_unique<btCapsuleShapeX>(radius, straight);
    if (axis == 1) built.own = std::make_unique<btCapsuleShape>(radius, straight);
    if (axis == 2) built.own = std::make_unique<btCapsuleShapeZ>(radius, straight);
    built.volume = kPi * radius * radius * straight + 4.0f / 3.0f * kPi * radius * radius * radius;
  } else if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
    if (!UsableMesh(meshCollider->mesh.get())) {
      Log::Error("[Physics] the mesh collider on '" + collider.gameObject().name() +
                 "' has no usable mesh (no triangles, or indices past its vertices); it collides with nothing "
                 "until it gets a mesh and is enabled again");
      // The shape stays null, and `BodyAssembly::Attach` then places nothing in Bullet.
      return built;
    }
    const Mesh& mesh = *meshCollider->mesh;
    Vector3 low = mesh.vertices.front();
    Vector3 high = low;
    for (const Vector3& v : mesh.vertices) {
      low = Vector3::Min(low, v);
      high = Vector3::Max(high, v);
    }
    const Vector3 size = Vector3::Scale(high - low, scale);
    // The bounding box stands in for the mesh's real volume, so a hollow or slanted mesh gets more
    // than its true share of the mass.
    built.volume = size.x * size.y * size.z;
    // Bullet's triangle tree works only for shapes that don't move, so on a body the mesh becomes
    // its convex hull, with hollows filled in.
    if (onMovingBody) {
      auto hull = std::make_unique<btConvexHullShape>();
      // The false puts off the bounds update, which then runs once after the last point.
      for (const Vector3& v : mesh.vertices) hull->addPoint(ToBullet(Vector3::Scale(v, scale)), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      built.own = std::move(hull);
    } else {
      built.mesh = TreeFor(meshCollider->mesh);
      // The wrapper scales the shared tree, so differently sized copies of a mesh don't each build
      // their own.
      if (scale != Vector3::one()) {
        built.own = std::make_unique<btScaledBvhTriangleMeshShape>(built.mesh->tree.get(), ToBullet(scale));
      }
    }
  } else {
    Log::Error("[Physics] '" + collider.gameObject().name() +
               "' has a collider of a kind the physics world does not know; it collides with nothing");
  }
  return built;
}

}  // namespace platform
