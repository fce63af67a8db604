#include "vehicle/CarWheelMesh.h"

#include <cmath>
#include <numbers>

namespace {

using core::Vector3;
using platform::Color;
using platform::Mesh;

void Triangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 normal, Color color) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  // Wound so that Cross(b - a, c - a) points along the normal.
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0) std::swap(b, c);
  for (Vector3 v : {a, b, c}) {
    mesh.vertices.push_back(v);
    mesh.normals.push_back(normal);
    mesh.colors.push_back(color);
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

/// A point of a circle of `radius` around the x axis, at `x`.
Vector3 OnCircle(float x, float radius, float angle) { return {x, radius * std::cos(angle), radius * std::sin(angle)}; }

}  // namespace

Mesh CarWheelMesh::Build(float radius, float width, Color tyre, Color rim) {
  Mesh mesh;
  mesh.name = "wheel";
  const float half = width * 0.5f;
  const float rimRadius = radius * 0.62f;
  const float rimProud = std::min(0.01f, width * 0.05f);
  const float step = 2 * std::numbers::pi_v<float> / kSegments;
  const Color spokeGap{rim.r * 0.35f, rim.g * 0.35f, rim.b * 0.35f, rim.a};
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
    const float mid = (a0 + a1) * 0.5f;
    const Vector3 out{0, std::cos(mid), std::sin(mid)};
    // Tread: one flat quad per segment.
    const Vector3 p0 = OnCircle(-half, radius, a0), p1 = OnCircle(half, radius, a0);
    const Vector3 p2 = OnCircle(half, radius, a1), p3 = OnCircle(-half, radius, a1);
    Triangle(mesh, p0, p1, p2, out, tyre);
    Triangle(mesh, p0, p2, p3, out, tyre);
    // Each face: the tyre's sidewall ring, then the rim with spokes and gaps.
    const bool spoke = i % 3 != 2;
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 normal{side, 0, 0};
      const float wall = side * half, face = side * (half + rimProud);
      const Vector3 o0 = OnCircle(wall, radius, a0), o1 = OnCircle(wall, radius, a1);
      const Vector3 i0 = OnCircle(wall, rimRadius, a0), i1 = OnCircle(wall, rimRadius, a1);
      Triangle(mesh, o0, o1, i1, normal, tyre);
      Triangle(mesh, o0, i1, i0, normal, tyre);
      Triangle(mesh, {face, 0, 0}, OnCircle(face, rimRadius, a0), OnCircle(face, rimRadius, a1), normal,
               spoke ? rim : spokeGap);
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}
