#pragma once

#include <memory>

#include "core/Matrix4x4.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Mesh.h"
#include "platform/render/Texture.h"

namespace platform {

/// Draws a mesh at its object's pose, in one colour (multiplied by the mesh's vertex
/// colours when it has them, and by its texture when it carries one). Drawn while live: the component enabled, on an
/// active object. Cameras draw it when its object's layer is in their culling mask.
class MeshRenderer final : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;  ///< nothing is drawn while null
  Color color = Color::white();
  /// Laid over the mesh through its texture coordinates; null (or a mesh without them):
  /// the colours alone.
  std::shared_ptr<const Texture> texture;
  bool castShadows = true;  ///< whether it darkens what lies under it (and, with a shadow map, beside it)

  /// The object's space to world space (position, rotation, scale).
  core::Matrix4x4 localToWorldMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
