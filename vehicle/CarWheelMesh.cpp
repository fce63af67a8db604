#include "vehicle/CarWheelMesh.h"

#include <cmath>
#include <numbers>
#include <span>

namespace {

using core::Vector3;
using platform::Color;
using platform::Mesh;

/// A flat fan of three or four corners sharing one normal, wound to face along it.
void Face(Mesh& mesh, std::span<const Vector3> corners, Vector3 normal, Color color) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (Vector3 v : corners) {
    mesh.vertices.push_back(v);
    mesh.normals.push_back(normal);
    mesh.colors.push_back(color);
  }
  const bool flip = Vector3::Dot(Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]), normal) < 0;
  for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) {
    mesh.indices.push_back(first);
    mesh.indices.push_back(first + (flip ? k + 1 : k));
    mesh.indices.push_back(first + (flip ? k : k + 1));
  }
}

/// A point of a circle of `radius` around the x axis, at `x`.
Vector3 OnCircle(float x, float radius, float angle) { return {x, radius * std::cos(angle), radius * std::sin(angle)}; }

}  // namespace

Mesh CarWheelMesh::Build(float radius, float width, Color tyre, Color rim, int segments) {
  Mesh mesh;
  mesh.name = "wheel";
  const float half = width * 0.5f;
  const float rimRadius = radius * 0.62f;
  const float rimProud = std::min(0.01f, width * 0.05f);
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
  const Color spokeGap{rim.r * 0.35f, rim.g * 0.35f, rim.b * 0.35f, rim.a};
  for (int i = 0; i < segments; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
    const float mid = (a0 + a1) * 0.5f;
    const Vector3 tread[] = {OnCircle(-half, radius, a0), OnCircle(half, radius, a0), OnCircle(half, radius, a1),
                             OnCircle(-half, radius, a1)};
    Face(mesh, tread, {0, std::cos(mid), std::sin(mid)}, tyre);
    // Each face: the tyre's sidewall ring, then the rim with spokes and gaps.
    const bool spoke = i % 3 != 2;
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 normal{side, 0, 0};
      const float wall = side * half, face = side * (half + rimProud);
      const Vector3 ring[] = {OnCircle(wall, radius, a0), OnCircle(wall, radius, a1), OnCircle(wall, rimRadius, a1),
                              OnCircle(wall, rimRadius, a0)};
      Face(mesh, ring, normal, tyre);
      const Vector3 wedge[] = {{face, 0, 0}, OnCircle(face, rimRadius, a0), OnCircle(face, rimRadius, a1)};
      Face(mesh, wedge, normal, spoke ? rim : spokeGap);
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}
