#pragma once

#include <cstdint>
#include <vector>

#include "core/Matrix4x4.h"
#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/ui/Rect.h"

namespace platform {

class Camera;
class Canvas;
class Image;
class MeshRenderer;
class RenderTexture;
class Rigidbody;
class Text;
struct Texture;

/// What one frame draws, worked out from the scene without any drawing backend: the
/// meshes at their poses between physics steps, the blob shadows, the glows, what each
/// camera's culling mask lets through, and the UI with its widget shading. A backend only
/// submits it; the null renderer keeps the last one for tests.
///
/// Pointers into the scene are valid while the frame is drawn; afterwards they are for
/// comparing only (the objects may be gone).
struct RenderFrame {
  /// One mesh renderer's draw, shared by every camera that sees its layer.
  struct MeshDraw {
    const MeshRenderer* renderer = nullptr;  ///< whose mesh to draw (never null, its mesh set)
    core::Matrix4x4 model;                   ///< object to world, between the last two physics poses
    Color tint;                              ///< the renderer's colour, times the vertex colours
    const Texture* texture = nullptr;        ///< laid over it (the mesh has texture coordinates), or none
    int layer = 0;
    long long triangles = 0;
    bool inShadowMap = false;  ///< it overlaps the sun's shadow map, so may lie in a caster's shade
  };

  /// A soft round shadow on the ground under a body.
  struct BlobShadow {
    const Rigidbody* body = nullptr;
    core::Matrix4x4 model;  ///< places the -1..1 square (x, z) on the ground
    float strength = 0;     ///< darkness at the middle (0..1)
    int layer = 0;
  };

  /// A lit lens flare.
  struct Glow {
    core::Vector3 position;  ///< world, between the last two physics poses
    Color color;
    float brightness = 0;  ///< above 0
    int layer = 0;
  };

  /// A glow as one camera sees it: a square facing the camera.
  struct GlowSprite {
    core::Vector3 centre;  ///< camera space, pulled in front of its lamp
    float size = 0;        ///< half width (world units)
    Color color;           ///< alpha is the strength of the glow
  };

  /// One camera's pass, in draw order.
  struct CameraPass {
    const Camera* camera = nullptr;
    RenderTexture* target = nullptr;          ///< null: the screen
    int x = 0, y = 0, width = 0, height = 0;  ///< viewport in target pixels, from the bottom-left
    Color background;                         ///< the viewport is cleared to this first (and the sky drawn over it)
    RenderTexture* backdrop = nullptr;        ///< drawn over the whole viewport in place of the sky; null: none
    bool receivesShadows = true;              ///< its meshes read the sun's map (where it is on)
    core::Vector3 eye;                        ///< the camera's position (world), where fog is measured from
    core::Matrix4x4 view;
    core::Matrix4x4 projection;
    /// Indices into the frame's lists of the items this camera's culling mask lets through.
    std::vector<std::uint32_t> opaque;
    std::vector<std::uint32_t> transparent;
    std::vector<std::uint32_t> shadows;
    /// The glows in its mask and in front of it; `lensFlares` counts those behind it too.
    std::vector<GlowSprite> glows;
    int lensFlares = 0;
  };

  /// A widget's picture or text, in its shaded colour (pressed, out of use).
  struct UiDraw {
    const Image* image = nullptr;  ///< one of these two is set
    const Text* text = nullptr;
    Rect rect;          ///< (screen pixels)
    Color color;        ///< never fully see-through
    float scale = 1;    ///< pixels per reference unit, upwards (sizes the text)
    float degrees = 0;  ///< a shape sprite's turn, anticlockwise (its object's)
  };

  /// The open air every camera draws in: a sky behind everything, fog over distance.
  struct Sky {
    bool on = false;  ///< false: flat background colours and no fog (indoors)
    Color zenith;
    Color horizon;  ///< also the fog's colour
    Color sun;
    core::Vector3 towardsSun;        ///< unit, world
    float sunDegrees = 0;            ///< the disc's angular radius
    float fogStart = 0, fogEnd = 0;  ///< world units from the camera
  };

  /// The sun's shadow map, when the frame has one instead of blob shadows: the depth of
  /// the casters seen from the sun over the part of the course the main camera sees, read
  /// by every camera's meshes (the rear view's too).
  struct ShadowMap {
    bool on = false;
    int size = 0;                        ///< texels a side
    core::Matrix4x4 viewProjection;      ///< world to the sun's clip space (x, y, z in -1..1 on the map)
    float texel = 0;                     ///< world units a texel covers
    std::vector<std::uint32_t> casters;  ///< indices into `opaque` of the meshes drawn into it
  };

  /// A canvas's widgets in painter's order.
  struct CanvasPass {
    const Canvas* canvas = nullptr;
    std::vector<UiDraw> draws;
  };

  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;  ///< tint alpha below 1, drawn after the shadows
  std::vector<BlobShadow> shadows;    ///< empty while the shadow map is on
  ShadowMap shadowMap;
  std::vector<Glow> glows;
  std::vector<CameraPass> cameras;
  Sky sky;
  std::vector<CanvasPass> canvases;
  /// The immediate-mode GUI's drawing, over the first `canvasesUnderGui` canvases and
  /// under the rest (the ad overlays).
  std::vector<UiDraw> gui;
  std::size_t canvasesUnderGui = 0;
};

}  // namespace platform
