/*
 * Gathers quads, boxes and whole meshes into one growing mesh, baking position, turn and colour
 * into its vertices. Flat rectangles and boxes both go through AddQuad, which settles the winding
 * and the normal, while AddShape copies a ready mesh with its own normals and winding. All of them
 * append to the same buffers, so each notes the vertex count first and offsets its indices by it.
 * Finish comes last: it hands the mesh over and leaves the builder ready for another.
 */
#include "level/SceneryMeshBuilder.h"

#include <cmath>
#include <utility>

#include "core/Assert.h"

namespace {

using core::Vector3;

/// A turn about y by `degrees`: yaw 0 keeps +z, 90 takes +z to +x.
struct Yaw {
  float cos = 1, sin = 0;
  explicit Yaw(float degrees) {
    const float radians = degrees * 0.0174532925f;
    cos = std::cos(radians);
    sin = std::sin(radians);
  }
  Vector3 operator()(Vector3 v) const { return {v.x * cos + v.z * sin, v.y, -v.x * sin + v.z * cos}; }
};

}  // namespace

void SceneryMeshBuilder::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, platform::Color color) {
  // Only a, b and c set the normal, so the four corners must lie in one plane.
  Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
  if (Vector3::Dot(normal, outward) < 0) {  // the front face is the one the cross product points out of
    // Swapping b and d reverses the order round the edge but keeps the a-c diagonal on which the
    // quad is split. AddBox relies on this: its top and bottom list their corners in the same
    // order, and only the bottom is flipped here.
    std::swap(b, d);
    normal = normal * -1.0f;
  }
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  // Corners are not shared between quads, so each face keeps its own normal and shades flat; a box
  // with all six faces takes 24 vertices.
  for (Vector3 v : {a, b, c, d}) {
    mesh_.vertices.push_back(v);
    mesh_.normals.push_back(normal);
    mesh_.colors.push_back(color);
  }
  mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void SceneryMeshBuilder::AddFlat(Vector3 center, float width, float length, float yawDegrees, platform::Color color) {
  const Yaw turn(yawDegrees);
  const float w = width * 0.5f, l = length * 0.5f;
  AddQuad(center + turn({-w, 0, -l}), center + turn({-w, 0, l}), center + turn({w, 0, l}), center + turn({w, 0, -l}),
          {0, 1, 0}, color);
}

void SceneryMeshBuilder::AddBox(Vector3 base, Vector3 size, float yawDegrees, platform::Color color,
                                std::uint8_t faces) {
  const Yaw turn(yawDegrees);
  const float w = size.x * 0.5f, l = size.z * 0.5f, h = size.y;
  const auto at = [&](float x, float y, float z) { return base + turn({x, y, z}); };
  if (faces & kSides) {
    // The outward directions turn with the box, or a large yaw would flip its sides inward; up and
    // down are unaffected by yaw.
    AddQuad(at(-w, 0, l), at(w, 0, l), at(w, h, l), at(-w, h, l), turn({0, 0, 1}), color);
    AddQuad(at(-w, 0, -l), at(w, 0, -l), at(w, h, -l), at(-w, h, -l), turn({0, 0, -1}), color);
    AddQuad(at(w, 0, -l), at(w, 0, l), at(w, h, l), at(w, h, -l), turn({1, 0, 0}), color);
    AddQuad(at(-w, 0, -l), at(-w, 0, l), at(-w, h, l), at(-w, h, -l), turn({-1, 0, 0}), color);
  }
  if (faces & kTop) AddQuad(at(-w, h, -l), at(-w, h, l), at(w, h, l), at(w, h, -l), {0, 1, 0}, color);
  if (faces & kBottom) AddQuad(at(-w, 0, -l), at(-w, 0, l), at(w, 0, l), at(w, 0, -l), {0, -1, 0}, color);
}

void SceneryMeshBuilder::AddShape(const platform::Mesh& part, Vector3 scale, float yawDegrees, Vector3 offset,
                                  platform::Color color) {
  // Zero is ruled out too, because the normals are divided by the scale.
  PARKING_ASSERT(scale.x > 0 && scale.y > 0 && scale.z > 0, "a mirrored scenery part would turn its faces inside out");
  const Yaw turn(yawDegrees);
  const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (std::size_t i = 0; i < part.vertices.size(); ++i) {
    const Vector3 v = part.vertices[i], n = part.normals[i];
    mesh_.vertices.push_back(offset + turn({v.x * scale.x, v.y * scale.y, v.z * scale.z}));
    // Normals take the inverse scale so a squashed crown still lights the right way.
    mesh_.normals.push_back(turn(Vector3{n.x / scale.x, n.y / scale.y, n.z / scale.z}.normalized()));
    mesh_.colors.push_back(color);
  }
  // The part's indices count from its own first vertex: with 24 vertices already here, its index 3
  // becomes 27.
  for (std::uint32_t index : part.indices) mesh_.indices.push_back(first + index);
}

std::shared_ptr<const platform::Mesh> SceneryMeshBuilder::Finish(std::string name) {
  platform::Mesh mesh = std::move(mesh_);
  // A moved-from mesh has no guaranteed contents, so it is reset explicitly.
  mesh_ = {};
  mesh.name = std::move(name);
  mesh.RecalculateBounds();
  PARKING_ASSERT(mesh.IsValid(), "a scenery mesh was built with indices past its vertices");
  return std::make_shared<const platform::Mesh>(std::move(mesh));
}
