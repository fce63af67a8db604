#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

/// One frame as the GL renderer submitted it, in plain numbers with nothing of the engine
/// left in it: every mesh's vertex data once, each camera's pass with its draws, the sky,
/// the light, the sun's shadow map with its casters, each mesh texture's pixels once and
/// the UI batches. `render_baseline --frame` replays it with plain GL and the game's own
/// shaders (each draw with the variant the game picked), so the game's frame rate can be
/// held against the cost of the same GL work alone. Written and read by `FrameDumpFile`.
///
/// Matrices are column-major, as GL takes them. A pass the renderer gains gets a list here
/// and a section of its own in the file.
struct FrameDump {
  using Matrix = std::array<float, 16>;
  using Rgb = std::array<float, 3>;
  using Rgba = std::array<float, 4>;

  /// A mesh as it sits in its GL buffers: interleaved floats (position 3, normal 3,
  /// colour 4, texture coordinate 2, in that order first) and unsigned-int triangle indices.
  struct Mesh {
    std::uint32_t floatsPerVertex = 12;
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
  };

  struct MeshDraw {
    std::uint32_t mesh = 0;  ///< index into `meshes`
    Matrix model{};
    Matrix normal{};  ///< the inverse transpose of `model`, as the renderer sends it
    Rgba tint{};
    std::int32_t texture = -1;   ///< index into `textures`; -1 none
    std::uint32_t shadowed = 0;  ///< 1: reads the sun's map (it lies on it)
  };

  /// A mesh texture as it went to the GPU: its base level under the device's texture limit,
  /// RGBA, mip-mapped and repeating.
  struct Texture {
    std::int32_t width = 0, height = 0;
    float anisotropy = 1;  ///< as the game reads it (1: none)
    std::vector<std::uint8_t> pixels;
  };

  /// The sun's depth pass, drawn before any camera.
  struct SunMap {
    struct Caster {
      std::uint32_t mesh = 0;  ///< index into `meshes`
      Matrix model{};
    };
    bool on = false;
    std::int32_t size = 0;  ///< texels a side
    Matrix viewProjection{};
    float texel = 0;  ///< world units a texel covers
    std::vector<Caster> casters;
  };

  struct Shadow {
    Matrix model{};  ///< places the -1..1 quad (x, z) on the ground
    float strength = 0;
  };

  struct Glow {
    Rgb centre{};  ///< camera space
    float size = 0;
    Rgba color{};
  };

  /// An off-screen colour and depth target a camera draws into (the rear view) or a camera's
  /// backdrop shows (the still behind the end panels).
  struct Target {
    std::int32_t width = 0, height = 0;
  };

  struct Camera {
    std::int32_t target = -1;  ///< index into `targets`; -1 the screen
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    Rgba background{};
    Rgb eye{};
    Matrix view{};
    Matrix projection{};
    std::vector<MeshDraw> opaque;
    std::vector<Shadow> shadows;
    std::vector<MeshDraw> transparent;
    std::vector<Glow> glows;
    std::int32_t backdrop = -1;  ///< index into `targets` of the still drawn in place of the sky; -1 none
  };

  struct Sky {
    bool on = false;
    Rgb zenith{}, horizon{}, sun{};
    Rgb towardsSun{};
    float sunDegrees = 0;
    float fogStart = 0, fogEnd = 0;
  };

  struct Light {
    Rgb towardsSun{};  ///< unit
    Rgb sun{}, ambient{};
  };

  /// One flush of the UI batch: vertices of 8 floats (x, y in pixels; u, v; r, g, b, a) and
  /// the runs drawn from them in order.
  struct UiRun {
    std::uint32_t fill = 0;  ///< 0 plain colour, 1 glyphs from the font atlas, 2 `picture`
    bool blend = false;
    std::uint32_t first = 0, count = 0;  ///< vertices
  };
  struct UiBatch {
    std::int32_t picture = -1;  ///< the target whose colour a picture run shows; -1 none
    std::vector<float> vertices;
    std::vector<UiRun> runs;
  };

  std::int32_t screenWidth = 0, screenHeight = 0;
  Light light;
  Sky sky;
  std::vector<Mesh> meshes;
  std::vector<Texture> textures;
  SunMap sunMap;
  std::vector<Target> targets;
  std::vector<Camera> cameras;                 ///< in draw order
  std::int32_t fontWidth = 0, fontHeight = 0;  ///< the glyph atlas as uploaded (single channel, mipmapped)
  std::vector<UiBatch> ui;                     ///< in draw order, after the cameras
};

}  // namespace platform
