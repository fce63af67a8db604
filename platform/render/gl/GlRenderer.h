#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlUiBatch.h"

namespace platform {

class Camera;
class GameObject;
class Image;
struct GlRendererFrame;
struct SpriteShape;
struct Rect;
struct UiFrame;

/// The light of every scene: one sun and an even ambient light.
struct GlLighting {
  core::Vector3 towardsSun{0.35f, 0.85f, -0.4f};  ///< direction to the sun (world, need not be unit)
  Color sun{0.65f, 0.63f, 0.58f, 1};              ///< added at full facing
  Color ambient{0.45f, 0.47f, 0.52f, 1};          ///< added everywhere
  float shadowStrength = 0.45f;                   ///< darkness at the middle of a body's blob shadow (0..1)
};

/// Draws the game with OpenGL 3.3 core (and GLES 3.0 from the same shaders), in the
/// current context of the window it was made in.
///
/// Each frame: the screen cleared to black (a screen with no camera, as the menu's, still
/// starts clean), then every live camera into its target, those with a render texture (through a
/// framebuffer) before those on the screen, each group by depth, clearing to its background
/// colour, then each mesh in its culling mask lit per vertex by the sun and ambient light,
/// vertex colours times the renderer's colour; bodies get a soft round shadow on the ground
/// under them and moving bodies are drawn between their last two physics poses; lens
/// flares glow as additive billboards scaled by their brightness. Then the UI of every live
/// canvas in draw order, one buffer per canvas drawn as runs of the same fill.
class GlRenderer final : public Renderer {
 public:
  /// The renderer, or null with the reason (shaders refused, font missing).
  struct CreateResult {
    std::unique_ptr<GlRenderer> renderer;
    std::string error;
  };

  /// Needs a current GL context with the functions loaded (an open `SdlWindow`).
  [[nodiscard]] static CreateResult Create(
      bool gles, const std::filesystem::path& font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

  ~GlRenderer() override;

  void Render(Engine& engine, float interpolationAlpha) override;
  RenderStats stats() const override { return stats_; }
  /// Every GL draw of the last frame: meshes, shadows, glows and UI batches.
  int glDrawCalls() const { return glDrawCalls_; }

  GlLighting lighting;

 private:
  GlRenderer() = default;
  [[nodiscard]] bool Init(bool gles, const std::filesystem::path& font, std::string& error);
  /// Gathers what every camera draws this frame (poses between steps, shadows, glows).
  void Collect(Engine& engine, float alpha);
  void DrawCamera(const Camera& camera);
  void DrawGraphics(GameObject& object, const UiFrame& frame);
  void DrawImage(const Image& image, Rect rect, Color color);
  void DrawShape(const SpriteShape& shape, const Rect& rect, float degrees, Color color);
  void DrawRadial(const Rect& rect, float amount, int origin, bool clockwise, Color color, GlUiBatch::Fill fill);
  void DrawText(const std::string& text, int fontSize, int alignment, float scale, const Rect& rect, Color color);

  GlProgram meshProgram_;
  GLint meshModel_ = -1, meshNormal_ = -1, meshViewProjection_ = -1, meshTint_ = -1;
  GLint meshTowardsSun_ = -1, meshSun_ = -1, meshAmbient_ = -1;
  GlProgram blobProgram_;
  GLint blobModel_ = -1, blobViewProjection_ = -1, blobStrength_ = -1;
  GlProgram glowProgram_;
  GLint glowCentre_ = -1, glowSize_ = -1, glowProjection_ = -1, glowColor_ = -1;
  std::shared_ptr<const Mesh> quad_;  // the footprint of shadows and glows, -1..1 on x and z
  GlMeshCache meshes_;
  GlUiBatch ui_;
  GlFont font_;
  std::unique_ptr<GlRendererFrame> collected_;
  RenderStats stats_;
  RenderStats frame_;  // the frame being drawn
  int glDrawCalls_ = 0;
};

}  // namespace platform
