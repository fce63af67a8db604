// The yardstick for our renderer: a plain OpenGL program with nothing of the game in between.
// With --frame it draws a frame the game dumped (`parking --dump-frame FILE`): the same
// meshes, cameras, draws, sky, light and UI batches, with the game's own shaders, in the
// renderer's order and GL state (bench/FrameReplay). Without it, a grid of lit boxes, one
// draw call each. Its fps report line has the same fields as the game's `--fps-report` line
// (app/DesktopRunner.cpp), so the game's frame can be held against what SDL, GL and the
// driver cost on their own.
//
//   render_baseline [--frame FILE | --boxes N] [--frames F] [--fps-cap C] [--screenshot FILE]
//
// Set SDL_VIDEODRIVER=offscreen to run without a display (Mesa's software rasteriser).

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BaselineGl.h"
#include "bench/FrameReplay.h"
#include "platform/Log.h"
#include "platform/ProcessFigures.h"
#include "platform/render/FrameDumpFile.h"

namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program's statics start, like the game's, so both first-frame figures
// begin at the same point.
const Clock::time_point kProcessStart = Clock::now();

constexpr int kWidth = 1280;       // (px)
constexpr int kHeight = 720;       // (px)
constexpr int kSamples = 4;        // per pixel, as the game's window asks for
constexpr int kDefaultBoxes = 60;  // about what a parking level draws
constexpr int kDefaultFrames = 600;
constexpr float kBoxSpacing = 3.0f;    // (m) between box centres in the grid
constexpr float kBoxSize = 1.6f;       // (m) edge length
constexpr float kFieldOfView = 60.0f;  // (degrees) vertical
constexpr float kNear = 0.1f;          // (m)
constexpr float kFar = 500.0f;         // (m)

namespace gl = baseline::gl;

using baseline::Mat4;
using baseline::Multiply;

Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
  Mat4 m{};
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
  m[11] = -1;
  m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  return m;
}

struct Vec3 {
  float x, y, z;
};

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalized(Vec3 v) {
  const float length = std::sqrt(Dot(v, v));
  return {v.x / length, v.y / length, v.z / length};
}

Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  const Vec3 forward = Normalized(Sub(target, eye));
  const Vec3 side = Normalized(Cross(forward, up));
  const Vec3 trueUp = Cross(side, forward);
  return {side.x,          trueUp.x,          -forward.x,        0,  //
          side.y,          trueUp.y,          -forward.y,        0,  //
          side.z,          trueUp.z,          -forward.z,        0,  //
          -Dot(side, eye), -Dot(trueUp, eye), Dot(forward, eye), 1};
}

/// A box of edge `size` centred at `centre`, turned by `yaw` (radians) about the up axis.
Mat4 BoxModel(Vec3 centre, float size, float yaw) {
  const float c = std::cos(yaw) * size, s = std::sin(yaw) * size;
  return {c,        0,        -s,       0,  //
          0,        size,     0,        0,  //
          s,        0,        c,        0,  //
          centre.x, centre.y, centre.z, 1};
}

constexpr const char* kBoxVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
  // The boxes are scaled evenly, so the model matrix turns normals correctly on its own.
  vNormal = mat3(uModel) * aNormal;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kBoxFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uLightDirection;  // towards the light
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(vNormal), uLightDirection), 0.0);
  fragColor = vec4(uColor * (0.25 + 0.75 * diffuse), 1.0);
}
)";

/// The unit box's GL objects: 24 vertices (position, normal; each face its own normal) and
/// 36 indices, shared by every box.
struct BoxMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

BoxMesh MakeBoxMesh() {
  struct Face {
    Vec3 normal, u, v;
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  std::vector<float> vertices;
  std::vector<unsigned short> indices;
  for (const Face& face : faces) {
    const auto base = static_cast<unsigned short>(vertices.size() / 6);
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& corner : corners) {
      const Vec3 n = face.normal;
      vertices.insert(vertices.end(), {n.x * 0.5f + face.u.x * corner[0] + face.v.x * corner[1],
                                       n.y * 0.5f + face.u.y * corner[0] + face.v.y * corner[1],
                                       n.z * 0.5f + face.u.z * corner[0] + face.v.z * corner[1], n.x, n.y, n.z});
    }
    for (unsigned short i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<unsigned short>(base + i));
  }
  BoxMesh mesh;
  mesh.indexCount = static_cast<GLsizei>(indices.size());
  gl::GenVertexArrays(1, &mesh.vertexArray);
  gl::BindVertexArray(mesh.vertexArray);
  gl::GenBuffers(1, &mesh.vertexBuffer);
  gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
  gl::GenBuffers(1, &mesh.indexBuffer);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
                 indices.data(), GL_STATIC_DRAW);
  constexpr GLsizei kStride = 6 * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
  return mesh;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Options {
  std::string frameFile;       ///< a frame dumped by the game; empty: the boxes
  std::string screenshotFile;  ///< when set, the first frame is written here as a PNG
  int boxes = kDefaultBoxes;
  long long frames = kDefaultFrames;
  int fpsCap = 0;  ///< frames per second at most, as the game's --fps-cap (0: as fast as it can)
};

/// Reads `--boxes N`, `--frames F` and `--fps-cap C`; false (with a line on stderr) on anything else.
[[nodiscard]] bool ParseOptions(int argc, char** argv, Options& options) {
  bool ok = true;
  for (int i = 1; i < argc && ok; ++i) {
    const bool hasValue = i + 1 < argc;
    char* end = nullptr;
    if (std::strcmp(argv[i], "--frame") == 0 && hasValue) {
      options.frameFile = argv[++i];
      ok = !options.frameFile.empty();
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue) {
      options.screenshotFile = argv[++i];
      ok = !options.screenshotFile.empty();
    } else if (std::strcmp(argv[i], "--boxes") == 0 && hasValue) {
      options.boxes = static_cast<int>(std::strtol(argv[++i], &end, 10));
      ok = *end == '\0' && options.boxes >= 0;
    } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
      options.frames = std::strtoll(argv[++i], &end, 10);
      ok = *end == '\0' && options.frames >= 1;
    } else if (std::strcmp(argv[i], "--fps-cap") == 0 && hasValue) {
      options.fpsCap = static_cast<int>(std::strtol(argv[++i], &end, 10));
      ok = *end == '\0' && options.fpsCap >= 0;
    } else {
      ok = false;
    }
  }
  if (!ok) {
    platform::Log::Error(
        "[Baseline] usage: render_baseline [--frame FILE | --boxes N (0 or more)] [--frames F (1 or more)] "
        "[--fps-cap C (0 or more)] [--screenshot FILE]");
  }
  return ok;
}

/// The lit boxes: one program, one mesh, a square-ish grid seen from behind and above like
/// the play camera, each box turning a little every frame.
class BoxGrid {
 public:
  [[nodiscard]] bool Load(int boxes, std::string& error) {
    boxes_ = boxes;
    program_ = baseline::LinkProgram(kBoxVertexShader, kBoxFragmentShader, error);
    if (!program_) return false;
    mesh_ = MakeBoxMesh();
    model_ = gl::GetUniformLocation(program_, "uModel");
    viewProjectionAt_ = gl::GetUniformLocation(program_, "uViewProjection");
    color_ = gl::GetUniformLocation(program_, "uColor");
    light_ = gl::GetUniformLocation(program_, "uLightDirection");
    columns_ = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes)))));
    rows_ = (boxes + columns_ - 1) / columns_;
    halfWidth_ = 0.5f * static_cast<float>(columns_ - 1) * kBoxSpacing;
    halfDepth_ = 0.5f * static_cast<float>(rows_ - 1) * kBoxSpacing;
    const float reach = std::max(halfWidth_, halfDepth_) + kBoxSpacing;
    viewProjection_ = Multiply(Perspective(kFieldOfView, static_cast<float>(kWidth) / kHeight, kNear, kFar),
                               LookAt({0, reach * 1.2f, reach * 1.8f}, {0, 0, 0}, {0, 1, 0}));
    gl::Viewport(0, 0, kWidth, kHeight);
    gl::Enable(GL_DEPTH_TEST);
    gl::Enable(GL_CULL_FACE);
    gl::ClearColor(0.55f, 0.7f, 0.85f, 1);
    return true;
  }

  ~BoxGrid() {
    if (!program_) return;
    gl::DeleteBuffers(1, &mesh_.indexBuffer);
    gl::DeleteBuffers(1, &mesh_.vertexBuffer);
    gl::DeleteVertexArrays(1, &mesh_.vertexArray);
    gl::DeleteProgram(program_);
  }

  void Draw(long long frame) {
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, viewProjection_.data());
    const Vec3 light = Normalized({0.4f, 1.0f, 0.3f});
    gl::Uniform3f(light_, light.x, light.y, light.z);
    gl::BindVertexArray(mesh_.vertexArray);
    // Each matrix is worked out and sent anew each frame, as a moving scene's would be.
    const float spin = static_cast<float>(frame) * 0.01f;
    for (int i = 0; i < boxes_; ++i) {
      const int column = i % columns_, row = i / columns_;
      const Vec3 centre{static_cast<float>(column) * kBoxSpacing - halfWidth_, 0.5f * kBoxSize,
                        static_cast<float>(row) * kBoxSpacing - halfDepth_};
      const Mat4 model = BoxModel(centre, kBoxSize, spin + 0.3f * static_cast<float>(i));
      gl::UniformMatrix4fv(model_, 1, GL_FALSE, model.data());
      gl::Uniform3f(color_, 0.3f + 0.7f * static_cast<float>(column) / static_cast<float>(columns_), 0.5f,
                    0.3f + 0.7f * static_cast<float>(row) / static_cast<float>(std::max(rows_, 1)));
      gl::DrawElements(GL_TRIANGLES, mesh_.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
  }

  int drawCalls() const { return boxes_; }

 private:
  int boxes_ = 0;
  GLuint program_ = 0;
  BoxMesh mesh_;
  GLint model_ = -1, viewProjectionAt_ = -1, color_ = -1, light_ = -1;
  int columns_ = 1, rows_ = 0;
  float halfWidth_ = 0, halfDepth_ = 0;
  Mat4 viewProjection_{};
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  std::optional<platform::FrameDump> dump;
  if (!options.frameFile.empty()) {
    platform::FrameDumpFile::Load load = platform::FrameDumpFile::Read(options.frameFile);
    if (!load.dump) {
      platform::Log::Error("[Baseline] " + load.error);
      return 2;
    }
    dump = std::move(load.dump);
  }
  const int width = dump ? dump->screenWidth : kWidth;
  const int height = dump ? dump->screenHeight : kHeight;

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    platform::Log::Error(std::string("[Baseline] cannot start the video system: ") + SDL_GetError());
    return 3;
  }
  // The same context the game asks for.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // And, as the game's window, four samples a pixel where the driver offers them (smooth edges
  // cost the same here as there), a plain surface where it does not.
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  for (const int samples : {kSamples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window = SDL_CreateWindow("render_baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context) break;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (!context) {
    platform::Log::Error(std::string("[Baseline] cannot open a window with a GL 3.3 core context: ") + SDL_GetError());
    SDL_Quit();
    return 3;
  }
  (void)SDL_GL_SetSwapInterval(0);  // no vsync: we measure how fast frames can go
  std::string error;
  if (!baseline::LoadGl(error)) {
    platform::Log::Error("[Baseline] the GL driver lacks " + error);
    return 3;
  }
  {
    // Both drawings live in here, so their GL objects go before the context.
    std::optional<baseline::FrameReplay> replay;
    std::optional<BoxGrid> boxes;
    if (dump) {
      replay.emplace();
      if (!replay->Load(std::move(*dump), error)) {
        platform::Log::Error("[Baseline] the frame cannot be drawn: " + error);
        return 3;
      }
    } else {
      boxes.emplace();
      if (!boxes->Load(options.boxes, error)) {
        platform::Log::Error("[Baseline] the box shader does not build: " + error);
        return 3;
      }
    }

    long long frame = 0;
    double cpuMilliseconds = 0;
    double firstFrameMilliseconds = 0;
    long long drawCalls = 0;
    Clock::time_point firstSwap;
    GLsync lastFrame = nullptr;
    bool quit = false;
    while (frame < options.frames && !quit) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit = true;
      }
      const Clock::time_point frameStart = Clock::now();
      const double cpuBefore = platform::ProcessFigures::ThreadCpuMilliseconds();
      if (replay) {
        replay->Draw();
        drawCalls += replay->drawCalls();
      } else {
        boxes->Draw(frame);
        drawCalls += boxes->drawCalls();
      }
      cpuMilliseconds += platform::ProcessFigures::ThreadCpuMilliseconds() - cpuBefore;
      ++frame;
      if (frame == 1 && !options.screenshotFile.empty() &&
          !baseline::WriteScreenPng(width, height, options.screenshotFile)) {
        platform::Log::Error("[Baseline] cannot write " + platform::Log::Printable(options.screenshotFile));
        return 1;
      }
      // As the game's window does: hand the frame over, and wait for the one before it, as a
      // swap chain would (an off-screen swap alone would let frames pile up undrawn).
      GLsync previous = lastFrame;
      lastFrame = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      gl::Flush();
      // The first frame is waited for itself, as the game's window does.
      (void)gl::ClientWaitSync(previous ? previous : lastFrame, 0, GL_TIMEOUT_IGNORED);
      if (previous) gl::DeleteSync(previous);
      SDL_GL_SwapWindow(window);
      if (frame == 1) {
        firstSwap = Clock::now();
        firstFrameMilliseconds = Milliseconds(firstSwap - kProcessStart);
      }
      if (options.fpsCap > 0) {
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(1.0 / options.fpsCap)));
      }
    }
    const Clock::time_point end = Clock::now();
    if (lastFrame) gl::DeleteSync(lastFrame);
    // The first frame carries the driver's shader compiles and is reported on its own, so the
    // rate counts only the frames after it.
    const double seconds = std::chrono::duration<double>(end - firstSwap).count();
    const double fps = frame > 1 && seconds > 0 ? static_cast<double>(frame - 1) / seconds : 0.0;
    std::printf("fps=%.1f cpu_ms=%.2f draw_calls=%lld first_frame_ms=%.0f peak_rss_mb=%.1f\n", fps,
                cpuMilliseconds / static_cast<double>(frame), drawCalls / frame, firstFrameMilliseconds,
                platform::ProcessFigures::PeakRssMegabytes());
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
