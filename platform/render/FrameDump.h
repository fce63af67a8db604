#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

/// One frame as the GL renderer submitted it, in plain numbers with nothing of the engine
/// left in it: every mesh's vertex data once, each camera's pass with its draws, the sky,
/// the light and the UI batches. `render_baseline --frame` replays it with plain GL and
/// the game's own shaders, so the game's frame rate can be held against the cost of the
/// same GL work alone. Written and read by `FrameDumpFile`.
///
/// Matrices are column-major, as GL takes them. A pass the renderer gains (a shadow map)
/// gets a list here and a section of its own in the file.
struct FrameDump {
  using Matrix = std::array<float, 16>;
  using Rgb = std::array<float, 3>;
  using Rgba = std::array<float, 4>;

  /// A mesh as it sits in its GL buffers: interleaved floats (position 3, normal 3,
  /// colour 4, in that order first) and unsigned-int triangle indices.
  struct Mesh {
    std::uint32_t floatsPerVertex = 10;
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
  };

  struct MeshDraw {
    std::uint32_t mesh = 0;  ///< index into `meshes`
    Matrix model{};
    Matrix normal{};  ///< the inverse transpose of `model`, as the renderer sends it
    Rgba tint{};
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

  /// An off-screen colour and depth target a camera draws into (the rear view).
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
  std::vector<Target> targets;
  std::vector<Camera> cameras;                 ///< in draw order
  std::int32_t fontWidth = 0, fontHeight = 0;  ///< the glyph atlas as uploaded (single channel, mipmapped)
  std::vector<UiBatch> ui;                     ///< in draw order, after the cameras
};

}  // namespace platform
