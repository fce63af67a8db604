#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/Bounds.h"
#include "platform/Color.h"

namespace platform {

/// Triangles to draw: vertex positions, normals, optional vertex colours and texture
/// coordinates, and an index list.
///
/// Winding: for each triangle (a, b, c), `Cross(b - a, c - a)` points out of the front
/// face. In the game's left-handed world that is clockwise as seen from the front, on
/// screen too (the projection mirrors nothing), so a backend culls counter-clockwise
/// triangles. Positions are in the object's own space (world units).
///
/// A plain data record: fill it, then call `RecalculateBounds`. Meshes are shared as
/// `std::shared_ptr<const Mesh>` and do not change once drawn.
class Mesh {
 public:
  std::string name;
  std::vector<core::Vector3> vertices;
  std::vector<core::Vector3> normals;  ///< one unit normal per vertex
  std::vector<Color> colors;           ///< empty, or one per vertex (tinted by the renderer's colour)
  std::vector<core::Vector2>
      uv;  ///< empty, or one per vertex: where the renderer's texture is read (repeats past 0..1)
  std::vector<std::uint32_t> indices;  ///< three per triangle
  Bounds bounds;                       ///< of the vertices, after RecalculateBounds

  void RecalculateBounds();
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  /// Whole triangles, indices in range, one normal per vertex, colours and texture
  /// coordinates each absent or one per vertex: what a backend needs to draw the mesh without reading past its arrays.
  [[nodiscard]] bool IsValid() const;
};

}  // namespace platform
