#include "level/LevelMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/Assert.h"
#include "level/AsphaltTexture.h"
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

// Sizes are rounded to three decimals, so barriers equal to the millimetre share one mesh.
std::string Key(const char* kind, float a, float b, float c, int extra = 0) {
  char key[96];
  std::snprintf(key, sizeof key, "%s %.3f %.3f %.3f %d", kind, a, b, c, extra);
  return key;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// One ring of a cone's side from radius `r0` at `y0` up to `r1` at `y1`, flat faced, in
/// one colour; an `r1` of 0 closes it to a tip.
void AppendConeRing(Mesh& mesh, float r0, float r1, float y0, float y1, int segments, Color color) {
  constexpr float kTurn = 6.28318530718f;
  const auto corner = [](float radius, float angle, float y) {
    return Vector3{radius * std::cos(angle), y, radius * std::sin(angle)};
  };
  const auto triangle = [&](Vector3 a, Vector3 b, Vector3 c) {
    Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
    const Vector3 middle = (a + b + c) * (1.0f / 3.0f);
    if (Vector3::Dot(normal, {middle.x, 0, middle.z}) < 0) {  // keep the front face outside
      std::swap(b, c);
      normal = normal * -1.0f;
    }
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (Vector3 v : {a, b, c}) {
      mesh.vertices.push_back(v);
      mesh.normals.push_back(normal);
      mesh.colors.push_back(color);
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
  };
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTurn * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTurn * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 low0 = corner(r0, a0, y0), low1 = corner(r0, a1, y0);
    if (r1 <= 0) {
      triangle(low0, low1, {0, y1, 0});
      continue;
    }
    const Vector3 high0 = corner(r1, a0, y1), high1 = corner(r1, a1, y1);
    triangle(low0, low1, high1);
    triangle(low0, high1, high0);
  }
}

/// A traffic cone on a dark base plate, its paint with a white reflective band around the
/// middle.
Mesh ConeMesh(Vector3 size, Color paint) {
  Mesh mesh;
  const float plate = std::min(0.05f, size.y * 0.1f);
  const Color base = Mix(paint, Color::black(), 0.7f);
  Append(mesh, platform::MeshShapes::Box({size.x, plate, size.z}), {0, plate * 0.5f, 0}, false, &base);
  const float radius = 0.42f * std::min(size.x, size.z);
  const float height = size.y - plate;
  const auto at = [&](float t) { return radius * (1 - t); };
  constexpr int kSegments = 10;
  constexpr float kBandLow = 0.42f, kBandHigh = 0.62f;
  AppendConeRing(mesh, at(0), at(kBandLow), plate, plate + height * kBandLow, kSegments, paint);
  AppendConeRing(mesh, at(kBandLow), at(kBandHigh), plate + height * kBandLow, plate + height * kBandHigh, kSegments,
                 LevelMeshes::kReflectiveWhite);
  AppendConeRing(mesh, at(kBandHigh), 0, plate + height * kBandHigh, plate + height, kSegments, paint);
  return mesh;
}

/// A concrete wall under a lighter coping that overhangs it a little, all inside its box.
Mesh WallMesh(Vector3 size, Color concrete) {
  Mesh mesh;
  const float coping = std::min(0.1f, size.y * 0.15f);
  const float inset = std::min(0.04f, std::min(size.x, size.z) * 0.1f);
  const Color top = Mix(concrete, Color::white(), 0.45f);
  const float body = size.y - coping;
  Append(mesh, platform::MeshShapes::Box({size.x - 2 * inset, body, size.z - 2 * inset}), {0, body * 0.5f, 0}, false,
         &concrete);
  Append(mesh, platform::MeshShapes::Box({size.x, coping, size.z}), {0, body + coping * 0.5f, 0}, false, &top);
  return mesh;
}

/// A kerb painted in alternating red and white blocks along its length.
Mesh KerbMesh(Vector3 size, Color white) {
  Mesh mesh;
  const bool alongZ = size.z >= size.x;
  const float length = alongZ ? size.z : size.x;
  const int blocks = std::max(1, static_cast<int>(std::lround(length / LevelMeshes::kKerbStripeLength)));
  const float block = length / static_cast<float>(blocks);
  for (int i = 0; i < blocks; ++i) {
    const float along = -length * 0.5f + block * (static_cast<float>(i) + 0.5f);
    const Vector3 piece = alongZ ? Vector3{size.x, size.y, block} : Vector3{block, size.y, size.z};
    const Vector3 offset = alongZ ? Vector3{0, size.y * 0.5f, along} : Vector3{along, size.y * 0.5f, 0};
    const Color& paint = i % 2 == 0 ? LevelMeshes::kKerbRed : white;
    Append(mesh, platform::MeshShapes::Box(piece), offset, false, &paint);
  }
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
  // Side lines are one line width longer than the bay, which fills the corners where they meet the
  // end lines: 6.12 m for a 6 m bay.
  if (spot.lines & BayLines::kLeft) Append(mesh, platform::MeshShapes::Box({line, thick, 2 * l + line}), {-w, y, 0});
  if (spot.lines & BayLines::kRight) Append(mesh, platform::MeshShapes::Box({line, thick, 2 * l + line}), {w, y, 0});
  if (spot.lines & BayLines::kBack) Append(mesh, platform::MeshShapes::Box({2 * w + line, thick, line}), {0, y, l});
  if (spot.lines & BayLines::kFront) Append(mesh, platform::MeshShapes::Box({2 * w + line, thick, line}), {0, y, -l});
  return mesh;
}

Mesh GlowOutlineMesh(const SpotSettings& spot) {
  const Vector3 size = LevelMeshes::GlowSize(spot), middle = LevelMeshes::GlowCenter(spot);
  const float w = size.x, l = size.z, line = LevelMeshes::kGlowOutlineWidth;
  const float cx = middle.x, cz = middle.z, y = LevelMeshes::kGlowOutlineLift;
  Mesh mesh;
  Append(mesh, platform::MeshShapes::Plane(line, l), {cx - (w - line) * 0.5f, y, cz});
  Append(mesh, platform::MeshShapes::Plane(line, l), {cx + (w - line) * 0.5f, y, cz});
  Append(mesh, platform::MeshShapes::Plane(w - 2 * line, line), {cx, y, cz - (l - line) * 0.5f});
  Append(mesh, platform::MeshShapes::Plane(w - 2 * line, line), {cx, y, cz + (l - line) * 0.5f});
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
    AsphaltTexture::MapFloor(mesh);
    return mesh;
  });
}

std::shared_ptr<const Mesh> LevelMeshes::Barrier(const BarrierSettings& barrier) {
  const Vector3 size = barrier.size;
  const Color c = barrier.color;
  // The colour is part of the key wherever it is baked into the mesh.
  const int paint = static_cast<int>(std::lround(c.r * 255)) << 16 | static_cast<int>(std::lround(c.g * 255)) << 8 |
                    static_cast<int>(std::lround(c.b * 255));
  switch (barrier.kind) {
    case BarrierKind::Cone:
      return Cached(Key("cone", size.x, size.y, size.z, paint), [&] { return ConeMesh(size, c); });
    case BarrierKind::Wall:
      return Cached(Key("wall", size.x, size.y, size.z, paint), [&] { return WallMesh(size, c); });
    case BarrierKind::Kerb:
      return Cached(Key("kerb", size.x, size.y, size.z, paint), [&] { return KerbMesh(size, c); });
    case BarrierKind::ParkedCar:
      break;
  }
  const CarBodyStyle style = ParkedStyle(barrier);
  return Cached(Key("parkedCar", size.x, size.y, size.z, static_cast<int>(style)),
                [&] { return ParkedCarMesh(size, style); });
}

Color LevelMeshes::Tint(const BarrierSettings& barrier) {
  // Only a parked car's paint stays on its renderer; the others carry theirs in the mesh.
  return barrier.kind == BarrierKind::ParkedCar ? barrier.color : Color::white();
}

std::shared_ptr<const Mesh> LevelMeshes::Bay(const SpotSettings& spot) {
  // The line bits belong in the key: bays of equal size with different painted sides need
  // different meshes.
  return Cached(Key("bay", spot.bayWidth, spot.bayLength, 0, spot.lines), [&] { return BayMesh(spot); });
}

Vector3 LevelMeshes::GlowCenter(const SpotSettings&) { return {0, 0, 0}; }

Vector3 LevelMeshes::GlowSize(const SpotSettings& spot) {
  constexpr float kGap = 0.12f;  // of bare asphalt between the paint and the glow
  const float inside = kLineWidth + 2 * kGap;
  return {std::max(0.2f, spot.bayWidth - inside), 0, std::max(0.2f, spot.bayLength - inside)};
}

std::shared_ptr<const Mesh> LevelMeshes::GlowOutline(const SpotSettings& spot) {
  const Vector3 size = GlowSize(spot);
  return Cached(Key("glowOutline", size.x, size.z, 0), [&] { return GlowOutlineMesh(spot); });
}

std::shared_ptr<const Mesh> LevelMeshes::GlowFill(const SpotSettings& spot) {
  const float width = GlowSize(spot).x;
  return Cached(Key("glowFill", width, 1, 0), [&] {
    Mesh mesh;
    Append(mesh, platform::MeshShapes::Plane(width, 1), {0, 0, 0.5f});
    return mesh;
  });
}
