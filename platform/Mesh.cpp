/*
 * Fits a mesh's box to its vertices and checks its array sizes and indices, changing only the
 * bounds.
 */
#include "platform/Mesh.h"

#include <algorithm>

namespace platform {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex keeps the origin out: x values 5 and 7 give 5..7, not 0..7.
  core::Vector3 lo = vertices.front();
  core::Vector3 hi = vertices.front();
  for (const core::Vector3& v : vertices) {
    lo = core::Vector3::Min(lo, v);
    hi = core::Vector3::Max(hi, v);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

bool Mesh::IsValid() const {
  if (indices.size() % 3 != 0) return false;
  if (normals.size() != vertices.size()) return false;
  if (!colors.empty() && colors.size() != vertices.size()) return false;
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  // An empty index list passes, so an entirely empty mesh is valid.
  return std::all_of(indices.begin(), indices.end(), [this](std::uint32_t i) { return i < vertices.size(); });
}

}  // namespace platform
