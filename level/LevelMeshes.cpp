#include "level/LevelMeshes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/Assert.h"
#include "platform/render/MeshShapes.h"
#include "vehicle/CarBodyMesh.h"
#include "vehicle/CarWheelMesh.h"

namespace {

using core::Vector3;
using platform::Color;
using platform::Mesh;

/// Adds `part` to `into`, moved by `offset`; `turnOnSide` lays a round shape's axis along x
/// (a tyre). With `color`, the part's vertices take it (the merged mesh then has colours);
/// without, they keep their own.
void Append(Mesh& into, const Mesh& part, Vector3 offset, bool turnOnSide = false, const Color* color = nullptr) {
  const auto first = static_cast<std::uint32_t>(into.vertices.size());
  for (std::size_t i = 0; i < part.vertices.size(); ++i) {
    Vector3 v = part.vertices[i];
    Vector3 n = part.normals[i];
    if (turnOnSide) {  // a quarter turn about z: the up axis lies along x
      v = {-v.y, v.x, v.z};
      n = {-n.y, n.x, n.z};
    }
    into.vertices.push_back(v + offset);
    into.normals.push_back(n);
    if (color) {
      into.colors.push_back(*color);
    } else if (!part.colors.empty()) {
      into.colors.push_back(part.colors[i]);
    }
  }
  for (std::uint32_t index : part.indices) into.indices.push_back(first + index);
}

std::shared_ptr<const Mesh> Finish(Mesh mesh, std::string name) {
  mesh.name = std::move(name);
  mesh.RecalculateBounds();
  PARKING_ASSERT(mesh.IsValid(), "a level mesh was built with indices past its vertices or a broken triangle list");
  return std::make_shared<const Mesh>(std::move(mesh));
}

std::string Key(const char* kind, float a, float b, float c, int extra = 0) {
  char key[96];
  std::snprintf(key, sizeof key, "%s %.3f %.3f %.3f %d", kind, a, b, c, extra);
  return key;
}

Mesh ConeMesh(Vector3 size) {
  Mesh mesh;
  const float plate = std::min(0.05f, size.y * 0.1f);
  Append(mesh, platform::MeshShapes::Box({size.x, plate, size.z}), {0, plate * 0.5f, 0});
  const float radius = 0.42f * std::min(size.x, size.z);
  const float height = size.y - plate;
  Append(mesh, platform::MeshShapes::Cone(radius, height, 10), {0, plate + height * 0.5f, 0});
  return mesh;
}

/// A parked car: one of the game's car bodies filling the barrier's box, with four tyres,
/// all in one mesh. Its paint comes from the renderer's colour; glass, trim and tyres carry
/// their own shading as vertex colours.
Mesh ParkedCarMesh(Vector3 size, CarBodyStyle style) {
  const CarBodyShape shape = CarBodyShape::Parked(size, style);
  Mesh mesh = CarBodyMesh::Whole(shape, CarBodyColors{});
  const float width = std::min(0.22f, size.x * 0.12f);
  const Mesh wheel = CarWheelMesh::Build(shape.wheelRadius, width, {0.08f, 0.08f, 0.08f, 1}, {0.7f, 0.71f, 0.73f, 1},
                                         CarWheelMesh::kParkedSegments);
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {shape.rearAxleZ, shape.frontAxleZ}) {
      Append(mesh, wheel, {x * (size.x * 0.5f - width * 0.5f - 0.02f), shape.wheelCenterY, z});
    }
  }
  return mesh;
}

/// The body of a parked car, picked from where it stands: varied along a row, and the same
/// every time the level loads.
CarBodyStyle ParkedStyle(const BarrierSettings& barrier) {
  const auto x = static_cast<std::int64_t>(std::lround(barrier.position.x * 10));
  const auto z = static_cast<std::int64_t>(std::lround(barrier.position.z * 10));
  const std::uint64_t mixed = static_cast<std::uint64_t>(x * 73856093 ^ z * 19349663) * 0x9E3779B97F4A7C15ull;
  return static_cast<CarBodyStyle>((mixed >> 40) % kCarBodyStyleNames.size());
}

Mesh BayMesh(const SpotSettings& spot) {
  const float w = spot.bayWidth * 0.5f, l = spot.bayLength * 0.5f, line = LevelMeshes::kLineWidth;
  const float thick = 0.005f, y = LevelMeshes::kLineLift + thick * 0.5f;
  Mesh mesh;
  if (spot.lines & BayLines::kLeft) Append(mesh, platform::MeshShapes::Box({line, thick, 2 * l + line}), {-w, y, 0});
  if (spot.lines & BayLines::kRight) Append(mesh, platform::MeshShapes::Box({line, thick, 2 * l + line}), {w, y, 0});
  if (spot.lines & BayLines::kBack) Append(mesh, platform::MeshShapes::Box({2 * w + line, thick, line}), {0, y, l});
  if (spot.lines & BayLines::kFront) Append(mesh, platform::MeshShapes::Box({2 * w + line, thick, line}), {0, y, -l});
  return mesh;
}

}  // namespace

template <class Make>
std::shared_ptr<const Mesh> LevelMeshes::Cached(const std::string& key, Make&& make) {
  auto [at, added] = meshes_.try_emplace(key);
  if (added) at->second = Finish(make(), key);
  return at->second;
}

std::shared_ptr<const Mesh> LevelMeshes::Ground(const GroundSettings& ground) {
  return Cached(Key("ground", ground.width, kGroundThickness, ground.length), [&] {
    Mesh mesh;
    Append(mesh, platform::MeshShapes::Box({ground.width, kGroundThickness, ground.length}),
           {0, -kGroundThickness * 0.5f, 0});
    return mesh;
  });
}

std::shared_ptr<const Mesh> LevelMeshes::Barrier(const BarrierSettings& barrier) {
  const Vector3 size = barrier.size;
  switch (barrier.kind) {
    case BarrierKind::Cone:
      return Cached(Key("cone", size.x, size.y, size.z), [&] { return ConeMesh(size); });
    case BarrierKind::ParkedCar: {
      const CarBodyStyle style = ParkedStyle(barrier);
      return Cached(Key("parkedCar", size.x, size.y, size.z, static_cast<int>(style)),
                    [&] { return ParkedCarMesh(size, style); });
    }
    case BarrierKind::Wall:
    case BarrierKind::Kerb:
      break;
  }
  // Walls and kerbs are plain blocks of their size.
  return Cached(Key("block", size.x, size.y, size.z), [&] {
    Mesh mesh;
    Append(mesh, platform::MeshShapes::Box(size), {0, size.y * 0.5f, 0});
    return mesh;
  });
}

std::shared_ptr<const Mesh> LevelMeshes::Bay(const SpotSettings& spot) {
  return Cached(Key("bay", spot.bayWidth, spot.bayLength, 0, spot.lines), [&] { return BayMesh(spot); });
}
