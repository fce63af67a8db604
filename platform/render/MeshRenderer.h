#pragma once

#include <memory>

#include "core/Matrix4x4.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Mesh.h"

namespace platform {

/// Draws a mesh at its object's pose, in one colour (multiplied by the mesh's vertex
/// colours when it has them). Drawn while live: the component enabled, on an active
/// object. Cameras draw it when its object's layer is in their culling mask.
class MeshRenderer final : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;  ///< nothing is drawn while null
  Color color = Color::white();
  bool castShadows = true;  ///< whether it darkens what lies under it

  /// The object's space to world space (position, rotation, scale).
  core::Matrix4x4 localToWorldMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
