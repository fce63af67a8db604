#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameBuilder.h"
#include "platform/render/Lighting.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/GlUiBatch.h"

namespace platform {

/// Draws the game with OpenGL 3.3 core (and GLES 3.0 from the same shaders), in the
/// current context of the window it was made in.
///
/// Each frame: the sun's shadow map (when the frame has one: the casters' depth from the
/// sun), then the screen cleared to black (a screen with no camera, as the menu's, still
/// starts clean), then every live camera into its target, those with a render texture (through a
/// framebuffer) before those on the screen, each group by depth, clearing to its background
/// colour (outdoors, under a live `Atmosphere`, the sky gradient and sun drawn over it, and
/// fog fading far meshes, shadows and glows into the horizon), then each mesh in its culling mask lit per vertex by the
/// sun and ambient light, vertex colours times the renderer's colour; bodies get a soft round shadow on the ground
/// under them (or, where the device's quality allows, cast the sun's shadow map on
/// everything it covers, read per pixel), textured meshes get their mip-mapped picture
/// (each mesh drawn by the shader variant that reads only what it needs), and moving
/// bodies are drawn between their last two physics poses; lens
/// flares glow as additive billboards scaled by their brightness. Then the UI of every live
/// canvas in draw order, one buffer per canvas drawn as runs of the same fill.
///
/// What to draw comes from the `FrameBuilder`, as for every backend; this class only
/// submits it to GL.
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
  /// Uploads the scene's meshes and textures, makes its cameras' targets and the sun's map,
  /// and draws every program in every state the game uses (GlWarmUp.cpp).
  void PrepareScene(Engine& engine) override;
  RenderStats stats() const override { return stats_; }
  /// Every GL draw of the last frame: meshes, shadows, glows and UI batches.
  int glDrawCalls() const { return glDrawCalls_; }
  /// The UI's font, as uploaded under the device's texture limit.
  const GlFont& font() const { return font_; }
  /// The meshes' textures, as uploaded under the device's texture limit.
  const GlTextureCache& textures() const { return textures_; }
  /// The sun's shadow map (its size is 0 while the frame has blob shadows).
  const GlShadowMap& shadowMap() const { return shadowMap_; }
  /// The next frame drawn is also written to `file` (see GlFrameDump); a failure is kept in
  /// `frameDumpError`.
  void DumpNextFrame(std::filesystem::path file) { dumpFile_ = std::move(file); }
  const std::string& frameDumpError() const { return dumpError_; }

  Lighting lighting;

 private:
  GlRenderer();
  [[nodiscard]] bool Init(bool gles, const std::filesystem::path& font, std::string& error);
  void DrawCamera(const RenderFrame::CameraPass& pass);
  /// The casters' depth seen from the sun, before any camera.
  void DrawShadowMap();
  /// The sky gradient and sun over the whole viewport, before anything else.
  void DrawSky(const RenderFrame::CameraPass& pass, const GlMeshCache::Entry& quad);
  /// The camera's background picture over the whole viewport, in place of the sky.
  void DrawBackdrop(const RenderFrame::CameraPass& pass);
  /// Draws every program once in every state it is drawn with (GlWarmUp.cpp).
  void WarmUpPrograms();
  /// Draws the UI's programs once in every fill, on the screen (GlWarmUp.cpp).
  void WarmUpUi();
  /// Uploads the mesh and texture of every mesh renderer in the scene and makes every
  /// camera's target and backdrop, live or not (GlWarmUp.cpp).
  void UploadScene(Engine& engine);
  /// Follows the device's texture limit; true when the sun's map is there to draw.
  bool FollowTextureLimit(int textureLimit);
  /// Draws the meshes a camera picked from one of the frame's lists.
  void DrawMeshes(const std::vector<RenderFrame::MeshDraw>& draws,
                  const std::vector<const GlMeshCache::Entry*>& entries, const std::vector<GLuint>& textures,
                  const std::vector<std::uint32_t>& picked, bool readsShadowMap);

  /// One variant of the mesh shader and where its uniforms are.
  struct MeshProgram {
    GlProgram program;
    GLint model = -1, normal = -1, viewProjection = -1, tint = -1;
    GLint towardsSun = -1, sun = -1, ambient = -1;
    GLint eye = -1, fogColor = -1, fogRange = -1;
    GLint shadowViewProjection = -1, shadowOffset = -1;
  };
  static constexpr int kTextured = 1;  // variant bits
  static constexpr int kShadowed = 2;
  static constexpr int kPictureUnit = 0;  // texture units: the mesh's texture
  static constexpr int kShadowUnit = 1;   // and the sun's shadow map
  MeshProgram meshPrograms_[4];
  GlProgram shadowProgram_;
  GLint shadowModel_ = -1, shadowViewProjection_ = -1;
  GlProgram blobProgram_;
  GLint blobModel_ = -1, blobViewProjection_ = -1, blobStrength_ = -1, blobEye_ = -1, blobFogRange_ = -1;
  GlProgram glowProgram_;
  GLint glowCentre_ = -1, glowSize_ = -1, glowProjection_ = -1, glowColor_ = -1, glowFogRange_ = -1;
  GlProgram skyProgram_;
  GLint skyScreenToDirection_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skySunColor_ = -1;
  GLint skyTowardsSun_ = -1, skySunCos_ = -1;
  std::shared_ptr<const Mesh> quad_;  // the footprint of shadows and glows, -1..1 on x and z
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlShadowMap shadowMap_;
  GlUiBatch ui_;
  GlFont font_;
  FrameBuilder builder_;
  RenderFrame frame_;
  // The uploaded mesh of each of the frame's draws, looked up once a frame.
  std::vector<const GlMeshCache::Entry*> opaqueEntries_;
  std::vector<const GlMeshCache::Entry*> transparentEntries_;
  std::vector<GLuint> opaqueTextures_;  // each draw's texture (the white one for none)
  std::vector<GLuint> transparentTextures_;
  RenderStats stats_;
  RenderStats drawn_;  // the frame being drawn
  int glDrawCalls_ = 0;
  std::shared_ptr<const Texture> warmUpTexture_;  // read by the textured variants' warm-up
  bool programsWarmed_ = false;
  std::size_t objectsSeen_ = 0;  // the scene's object count when its meshes were last uploaded
  std::filesystem::path dumpFile_;
  std::string dumpError_;
};

}  // namespace platform
