#pragma once

#include <array>
#include <string>
#include <vector>

#include "bench/BaselineGl.h"
#include "platform/render/FrameDump.h"

namespace baseline {

/// Draws a frame dumped by the game (`parking --dump-frame`) with plain GL and the game's
/// own shader sources: every pass in the renderer's order with the renderer's GL state,
/// from buffers and targets made once at load. What it does per frame is what any program
/// drawing that picture must do: set each draw's uniforms and draw, upload the UI's
/// vertices, clear and switch targets.
class FrameReplay {
 public:
  FrameReplay() = default;
  FrameReplay(const FrameReplay&) = delete;
  FrameReplay& operator=(const FrameReplay&) = delete;
  ~FrameReplay();

  /// Builds the programs and uploads the meshes, targets and font texture; false with the
  /// reason in `error`.
  [[nodiscard]] bool Load(platform::FrameDump dump, std::string& error);
  void Draw();
  /// GL draws of one frame.
  int drawCalls() const { return drawCalls_; }
  int width() const { return dump_.screenWidth; }
  int height() const { return dump_.screenHeight; }

 private:
  struct Buffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
  };
  struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, normal = -1, viewProjection = -1, tint = -1, towardsSun = -1, sun = -1, ambient = -1, eye = -1,
          fogColor = -1, fogRange = -1, shadowViewProjection = -1, shadowOffset = -1;
  };
  struct CasterProgram {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1;
  };
  struct BlobProgram {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1, strength = -1, eye = -1, fogRange = -1;
  };
  struct GlowProgram {
    GLuint id = 0;
    GLint centre = -1, size = -1, projection = -1, color = -1, fogRange = -1;
  };
  struct SkyProgram {
    GLuint id = 0;
    GLint screenToDirection = -1, zenith = -1, horizon = -1, sunColor = -1, towardsSun = -1, sunCos = -1;
  };
  struct UiProgram {
    GLuint id = 0;
    GLint projection = -1;
  };

  [[nodiscard]] bool BuildPrograms(std::string& error);
  Buffers Upload(const platform::FrameDump::Mesh& mesh);
  void DrawCamera(const platform::FrameDump::Camera& camera);
  void DrawSky(const platform::FrameDump::Camera& camera);
  void DrawMeshes(const std::vector<platform::FrameDump::MeshDraw>& draws);
  /// The casters' depth seen from the sun, before the screen is cleared, as the game does.
  void DrawSunMap();
  /// The still a camera shows in place of the sky, covering its viewport.
  void DrawBackdrop(const platform::FrameDump::Camera& camera);
  [[nodiscard]] bool MakeSunMap(std::string& error);
  void DrawUi();

  platform::FrameDump dump_;
  static constexpr int kTextured = 1;  // the game's variant bits
  static constexpr int kShadowed = 2;
  std::array<MeshProgram, 4> mesh_;
  CasterProgram caster_;
  BlobProgram blob_;
  GlowProgram glow_;
  SkyProgram sky_;
  std::array<UiProgram, 3> ui_;
  std::vector<Buffers> meshes_;
  Buffers quad_;
  std::vector<Target> targets_;
  std::vector<GLuint> textures_;
  GLuint sunFramebuffer_ = 0, sunDepth_ = 0;
  GLuint font_ = 0;
  GLuint uiVao_ = 0, uiBuffer_ = 0;
  std::size_t uiCapacity_ = 0;  // vertices
  bool anyShadows_ = false, anyTransparent_ = false;
  int drawCalls_ = 0;
};

}  // namespace baseline
