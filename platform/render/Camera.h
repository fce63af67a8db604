#pragma once

#include <cstdint>
#include <memory>

#include "core/Matrix4x4.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ray.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ViewportRect.h"

namespace platform {

/// A perspective camera on a scene object, looking along the object's forward axis (+z)
/// with its up axis up. It draws while it is live (the component enabled, on an active
/// object); the renderer reads the fields below every frame, so changes show at once.
///
/// Screen points are in pixels from the bottom-left corner of the camera's target: its
/// render texture, or the screen when it has none. The object's scale does not affect the
/// view.
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;     ///< full vertical angle (degrees)
  float nearClipPlane = 0.3f;    ///< nearest distance drawn (world units)
  float farClipPlane = 1000.0f;  ///< farthest distance drawn (world units)
  float depth = 0.0f;            ///< draw order: lower depths draw first, so higher ones overlay them
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< the target is cleared to this first
  /// Where the camera draws: a render texture, or the screen when null.
  std::shared_ptr<RenderTexture> targetTexture;
  /// A picture stretched over the whole viewport in place of the sky (a still of an earlier
  /// moment behind a panel); null: the sky or the background colour. A camera never draws
  /// its own target as its background.
  std::shared_ptr<RenderTexture> backgroundTexture;
  ViewportRect rect;                        ///< part of the target drawn into
  std::uint32_t cullingMask = 0xFFFFFFFFu;  ///< layers drawn: bit n set draws objects on layer n
  /// Whether its meshes read the sun's shadow map; a small view (the rear view) does well
  /// without, each read costing every pixel on a software rasteriser.
  bool receiveShadows = true;

  /// World to camera space (camera space: x right, y up, z forward from the camera).
  core::Matrix4x4 ViewMatrix() const;
  /// Camera to clip space for a target of this width over height.
  core::Matrix4x4 ProjectionMatrix(float aspect) const;

  /// Size of the target in pixels (the render texture's, else the screen's).
  int targetWidth() const;
  int targetHeight() const;
  /// The viewport in pixels: x, y from the bottom-left corner, width, height.
  float pixelX() const;
  float pixelY() const;
  float pixelWidth() const;
  float pixelHeight() const;
  /// Width over height of the viewport.
  float aspect() const;

  /// Pixel position of a world point (x, y) and its distance in front of the camera along
  /// the view axis (z, world units). A point behind the camera has z <= 0 and x, y are
  /// then meaningless; check z first.
  core::Vector3 WorldToScreenPoint(const core::Vector3& world) const;
  /// The ray from the near plane through a pixel position (z is ignored), with a unit
  /// direction.
  Ray ScreenPointToRay(const core::Vector3& screen) const;
  Ray ScreenPointToRay(const core::Vector2& screen) const {
    return ScreenPointToRay(core::Vector3{screen.x, screen.y, 0.0f});
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
