#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/Assert.h"
#include "core/Mathf.h"

namespace platform::MeshShapes {
namespace {

using core::Vector3;

/// Adds flat faces to a mesh, each turned so its front faces away from a point inside
/// the solid. Every shape here is convex, so that one point settles the winding of every
/// face and no face has to be wound by hand.
class FlatBuilder {
 public:
  FlatBuilder(std::string name, Vector3 inside) : inside_(inside) { mesh_.name = std::move(name); }

  /// A convex, planar polygon, corners in order around it (either way round).
  void Face(std::vector<Vector3> corners, const Color* color = nullptr) {
    PARKING_ASSERT(corners.size() >= 3, "a flat shape needs at least three corners");
    Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
    Vector3 centre;
    for (const Vector3& corner : corners) centre += corner;
    centre /= static_cast<float>(corners.size());
    if (Vector3::Dot(normal, centre - inside_) < 0.0f) {
      std::reverse(corners.begin(), corners.end());
      normal = -normal;
    }
    normal = normal.normalized();
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const Vector3& corner : corners) {
      mesh_.vertices.push_back(corner);
      mesh_.normals.push_back(normal);
      if (color) mesh_.colors.push_back(*color);
    }
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
      mesh_.indices.insert(mesh_.indices.end(), {first, first + i, first + i + 1});
    }
  }

  Mesh Finish() {
    mesh_.RecalculateBounds();
    return std::move(mesh_);
  }

 private:
  Mesh mesh_;
  Vector3 inside_;
};

int CheckedSegments(int segments, int minimum) {
  PARKING_ASSERT(segments >= minimum, "too few segments asked for a round shape");
  return std::max(segments, minimum);
}

/// Point `i` of `n` around a circle in the xz plane at height y; i wraps, so the seam
/// reuses the very first point and the mesh closes exactly.
Vector3 OnCircle(int i, int n, float radius, float y) {
  const float angle = 2.0f * core::Mathf::PI * static_cast<float>(i % n) / static_cast<float>(n);
  return {radius * core::Mathf::Cos(angle), y, radius * core::Mathf::Sin(angle)};
}

}  // namespace

Mesh Box(Vector3 size) {
  const Vector3 h = size * 0.5f;
  FlatBuilder b("Box", Vector3::zero());
  auto corner = [&h](int sx, int sy, int sz) {
    return Vector3{static_cast<float>(sx) * h.x, static_cast<float>(sy) * h.y, static_cast<float>(sz) * h.z};
  };
  for (int s : {-1, 1}) {
    b.Face({corner(s, -1, -1), corner(s, 1, -1), corner(s, 1, 1), corner(s, -1, 1)});
    b.Face({corner(-1, s, -1), corner(1, s, -1), corner(1, s, 1), corner(-1, s, 1)});
    b.Face({corner(-1, -1, s), corner(1, -1, s), corner(1, 1, s), corner(-1, 1, s)});
  }
  return b.Finish();
}

Mesh Cylinder(float radius, float height, int segments) {
  const int n = CheckedSegments(segments, 3);
  const float y = height * 0.5f;
  FlatBuilder b("Cylinder", Vector3::zero());
  std::vector<Vector3> top, bottom;
  for (int i = 0; i < n; ++i) {
    b.Face({OnCircle(i, n, radius, -y), OnCircle(i, n, radius, y), OnCircle(i + 1, n, radius, y),
            OnCircle(i + 1, n, radius, -y)});
    top.push_back(OnCircle(i, n, radius, y));
    bottom.push_back(OnCircle(i, n, radius, -y));
  }
  b.Face(std::move(top));
  b.Face(std::move(bottom));
  return b.Finish();
}

Mesh Cone(float radius, float height, int segments) {
  const int n = CheckedSegments(segments, 3);
  const float y = height * 0.5f;
  const Vector3 tip{0.0f, y, 0.0f};
  FlatBuilder b("Cone", Vector3::zero());
  std::vector<Vector3> base;
  for (int i = 0; i < n; ++i) {
    b.Face({OnCircle(i, n, radius, -y), OnCircle(i + 1, n, radius, -y), tip});
    base.push_back(OnCircle(i, n, radius, -y));
  }
  b.Face(std::move(base));
  return b.Finish();
}

Mesh Ramp(Vector3 size) {
  const Vector3 h = size * 0.5f;
  // The middle of the bounding box lies on the slope itself; the wedge's centre of mass
  // (a third of the way in from the right-angled edge) is inside it.
  FlatBuilder b("Ramp", {0.0f, -h.y / 3.0f, h.z / 3.0f});
  const Vector3 lowBackLeft{-h.x, -h.y, -h.z}, lowBackRight{h.x, -h.y, -h.z};
  const Vector3 lowFrontLeft{-h.x, -h.y, h.z}, lowFrontRight{h.x, -h.y, h.z};
  const Vector3 highFrontLeft{-h.x, h.y, h.z}, highFrontRight{h.x, h.y, h.z};
  b.Face({lowBackLeft, lowBackRight, lowFrontRight, lowFrontLeft});      // bottom
  b.Face({lowBackLeft, lowBackRight, highFrontRight, highFrontLeft});    // slope
  b.Face({lowFrontLeft, lowFrontRight, highFrontRight, highFrontLeft});  // front
  b.Face({lowBackLeft, lowFrontLeft, highFrontLeft});                    // left side
  b.Face({lowBackRight, lowFrontRight, highFrontRight});                 // right side
  return b.Finish();
}

Mesh Sphere(float radius, int segments, int rings) {
  const int n = CheckedSegments(segments, 3);
  const int m = CheckedSegments(rings, 2);
  FlatBuilder b("Sphere", Vector3::zero());
  auto point = [&](int i, int j) -> Vector3 {
    // The poles are set exactly, so every triangle meeting there shares one point.
    if (j == 0) return {0.0f, radius, 0.0f};
    if (j == m) return {0.0f, -radius, 0.0f};
    const float polar = core::Mathf::PI * static_cast<float>(j) / static_cast<float>(m);
    return OnCircle(i, n, radius * core::Mathf::Sin(polar), radius * core::Mathf::Cos(polar));
  };
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i < n; ++i) {
      if (j == 0) {
        b.Face({point(i, 0), point(i + 1, 1), point(i, 1)});
      } else if (j == m - 1) {
        b.Face({point(i, j), point(i + 1, j), point(i, m)});
      } else {
        // Two rings and two meridians bound a symmetric trapezoid, so the face is flat.
        b.Face({point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)});
      }
    }
  }
  return b.Finish();
}

Mesh Plane(float width, float depth) {
  const float x = width * 0.5f, z = depth * 0.5f;
  FlatBuilder b("Plane", {0.0f, -1.0f, 0.0f});
  b.Face({{-x, 0.0f, -z}, {x, 0.0f, -z}, {x, 0.0f, z}, {-x, 0.0f, z}});
  return b.Finish();
}

Mesh Plane(float width, float depth, const Stripes& stripes) {
  PARKING_ASSERT(stripes.count >= 1, "a striped shape needs at least one stripe");
  const int count = std::max(stripes.count, 1);
  const float cell = width / static_cast<float>(count);
  PARKING_ASSERT(stripes.width > 0.0f && stripes.width <= cell, "stripes asked wider than their cells, or of no width");
  const float half = std::clamp(stripes.width, 0.0f, cell) * 0.5f;
  const float x0 = -width * 0.5f, z = depth * 0.5f;
  FlatBuilder b("StripedPlane", {0.0f, -1.0f, 0.0f});
  auto band = [&](float from, float to, const Color& color) {
    if (to - from <= 0.0f) return;  // lines as wide as their cells leave no gap between them
    b.Face({{from, 0.0f, -z}, {to, 0.0f, -z}, {to, 0.0f, z}, {from, 0.0f, z}}, &color);
  };
  float at = x0;
  for (int i = 0; i < count; ++i) {
    const float middle = x0 + (static_cast<float>(i) + 0.5f) * cell;
    band(at, middle - half, stripes.base);
    band(middle - half, middle + half, stripes.stripe);
    at = middle + half;
  }
  band(at, -x0, stripes.base);
  Mesh mesh = b.Finish();
  return mesh;
}

}  // namespace platform::MeshShapes
