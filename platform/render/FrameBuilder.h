#pragma once

#include <functional>
#include <memory>

#include "platform/render/KindCast.h"
#include "platform/render/Lighting.h"
#include "platform/render/RenderFrame.h"

namespace platform {

class Button;
class Engine;
class GameObject;
class Graphic;
class Image;
class Mesh;
class Rigidbody;
class Text;

/// Works out what a frame draws (`RenderFrame`) from the engine's render world, physics
/// and UI, the same for every backend: poses between the last two physics steps, a blob
/// shadow under each body that casts one (or, at the device's quality, the sun's shadow
/// map fitted to the main camera's view), lit glows, each camera's culling mask and view,
/// and the widgets with their pressed and out-of-use shading. Reads the scene, never
/// changes it.
///
/// Like the backends, it does not cull by view: the game's scenes are small enough to
/// submit whole.
class FrameBuilder {
 public:
  /// Whether the backend can draw a mesh; a mesh it refuses is left out of the frame,
  /// shadows included. Unset: every mesh is drawn.
  std::function<bool(const std::shared_ptr<const Mesh>&)> canDraw;
  /// Whether the backend can draw the sun's shadow map; false (it could not make one):
  /// the frame keeps to blob shadows whatever the quality.
  bool shadowMapSupported = true;

  /// Fills `frame` afresh (its lists keep their memory from frame to frame).
  void Build(Engine& engine, float interpolationAlpha, const Lighting& lighting, RenderFrame& frame) const;

 private:
  void BuildMeshesAndShadows(Engine& engine, float alpha, const Lighting& lighting, RenderFrame& frame) const;
  void BuildCameras(Engine& engine, float alpha, RenderFrame& frame) const;
  void BuildUi(Engine& engine, RenderFrame& frame) const;
  void BuildSky(Engine& engine, const Lighting& lighting, RenderFrame& frame) const;
  /// Fits the sun's shadow map of `size` texels a side (0: none) to the main camera's view.
  void BuildShadowMap(int size, const Lighting& lighting, RenderFrame& frame) const;
  /// The object's first `Rigidbody` not being removed, as `GetComponent<Rigidbody>`.
  const Rigidbody* OwnBody(const GameObject& object) const;

  KindCast<Rigidbody> asBody_;
  KindCast<Graphic> asGraphic_;
  KindCast<Text> asText_;
  KindCast<Image> asImage_;
  KindCast<Button> asButton_;
};

}  // namespace platform
