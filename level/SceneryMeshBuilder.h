#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/Mesh.h"

/// Builds one merged, flat-shaded mesh out of many small parts (the scenery's trees,
/// buildings and lamp posts, the painted bay lines), each part placed by a turn about y and
/// an offset, with its colour in the vertex colours. Merging keeps the draw calls to one per
/// mesh however many parts it holds.
class SceneryMeshBuilder {
 public:
  /// Faces of a box, so hidden ones (a bottom on the ground, a band's top under the next
  /// floor) cost nothing.
  static constexpr std::uint8_t kSides = 1;
  static constexpr std::uint8_t kTop = 2;
  static constexpr std::uint8_t kBottom = 4;
  static constexpr std::uint8_t kAllFaces = kSides | kTop | kBottom;

  /// A quad from four corners in order round its edge, facing the side `outward` points to.
  void AddQuad(core::Vector3 a, core::Vector3 b, core::Vector3 c, core::Vector3 d, core::Vector3 outward,
               platform::Color color);
  /// A flat rectangle on the ground plane at height `y`, facing up, turned by `yawDegrees`.
  void AddFlat(core::Vector3 center, float width, float length, float yawDegrees, platform::Color color);
  /// A box standing on `base` (the middle of its bottom face), turned by `yawDegrees`.
  void AddBox(core::Vector3 base, core::Vector3 size, float yawDegrees, platform::Color color,
              std::uint8_t faces = kAllFaces);
  /// Any mesh scaled along its axes (all above 0), turned about y and moved, in one colour.
  void AddShape(const platform::Mesh& part, core::Vector3 scale, float yawDegrees, core::Vector3 offset,
                platform::Color color);

  bool empty() const { return mesh_.vertices.empty(); }
  std::size_t vertexCount() const { return mesh_.vertices.size(); }
  /// The finished mesh (bounds worked out); the builder is left empty.
  std::shared_ptr<const platform::Mesh> Finish(std::string name);

 private:
  platform::Mesh mesh_;
};
