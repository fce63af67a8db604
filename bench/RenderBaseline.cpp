// The yardstick for our renderer: a plain OpenGL program that draws a grid of lit boxes, one
// draw call each, with nothing of the game in between. Its fps report line has the same
// fields as the game's `--fps-report` line (app/DesktopRunner.cpp), so the game's cost per
// draw can be held against what SDL, GL and the driver cost on their own.
//
//   render_baseline [--boxes N] [--frames F] [--fps-cap C]
//
// Set SDL_VIDEODRIVER=offscreen to run without a display (Mesa's software rasteriser).

#include <SDL.h>

// Only the types and constants; the functions are looked up through SDL, as the game does.
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/ProcessFigures.h"

namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program's statics start, like the game's, so both first-frame figures
// begin at the same point.
const Clock::time_point kProcessStart = Clock::now();

constexpr int kWidth = 1280;       // (px)
constexpr int kHeight = 720;       // (px)
constexpr int kDefaultBoxes = 60;  // about what a parking level draws
constexpr int kDefaultFrames = 600;
constexpr float kBoxSpacing = 3.0f;    // (m) between box centres in the grid
constexpr float kBoxSize = 1.6f;       // (m) edge length
constexpr float kFieldOfView = 60.0f;  // (degrees) vertical
constexpr float kNear = 0.1f;          // (m)
constexpr float kFar = 500.0f;         // (m)

// The few GL functions this program needs, filled from the current context.
#define BASELINE_GL_FUNCTIONS(X)                               \
  X(PFNGLATTACHSHADERPROC, AttachShader)                       \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
  X(PFNGLBUFFERDATAPROC, BufferData)                           \
  X(PFNGLCLEARPROC, Clear)                                     \
  X(PFNGLFLUSHPROC, Flush)                                     \
  X(PFNGLCLEARCOLORPROC, ClearColor)                           \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
  X(PFNGLCREATESHADERPROC, CreateShader)                       \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
  X(PFNGLDELETESHADERPROC, DeleteShader)                       \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
  X(PFNGLENABLEPROC, Enable)                                   \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
  X(PFNGLVIEWPORTPROC, Viewport)

namespace gl {
#define BASELINE_GL_DEFINE(type, name) type name = nullptr;
BASELINE_GL_FUNCTIONS(BASELINE_GL_DEFINE)
#undef BASELINE_GL_DEFINE
}  // namespace gl

/// Fills `gl::*` from the current context; the first missing name goes to `missing`.
[[nodiscard]] bool LoadGl(std::string& missing) {
#define BASELINE_GL_LOAD(type, name)                                    \
  gl::name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!gl::name) {                                                      \
    missing = "gl" #name;                                               \
    return false;                                                       \
  }
  BASELINE_GL_FUNCTIONS(BASELINE_GL_LOAD)
#undef BASELINE_GL_LOAD
  return true;
}

/// Column-major 4x4 matrix, the layout GL takes without transposing.
using Mat4 = std::array<float, 16>;

Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      r[column * 4 + row] = sum;
    }
  }
  return r;
}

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

constexpr const char* kVertexShader = R"(#version 330 core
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

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uLightDirection;  // towards the light
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(vNormal), uLightDirection), 0.0);
  fragColor = vec4(uColor * (0.25 + 0.75 * diffuse), 1.0);
}
)";

GLuint CompileShader(GLenum type, const char* source, std::string& error) {
  const GLuint shader = gl::CreateShader(type);
  gl::ShaderSource(shader, 1, &source, nullptr);
  gl::CompileShader(shader);
  GLint ok = 0;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkProgram(std::string& error) {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vertex) return 0;
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fragment) {
    gl::DeleteShader(vertex);
    return 0;
  }
  const GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vertex);
  gl::AttachShader(program, fragment);
  gl::LinkProgram(program);
  gl::DeleteShader(vertex);
  gl::DeleteShader(fragment);
  GLint ok = 0;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    gl::DeleteProgram(program);
    return 0;
  }
  return program;
}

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
    if (std::strcmp(argv[i], "--boxes") == 0 && hasValue) {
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
        "[Baseline] usage: render_baseline [--boxes N (0 or more)] [--frames F (1 or more)] [--fps-cap C (0 or more)]");
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;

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
  SDL_Window* window = SDL_CreateWindow("render_baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    platform::Log::Error(std::string("[Baseline] cannot open a window with a GL 3.3 core context: ") + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 3;
  }
  (void)SDL_GL_SetSwapInterval(0);  // no vsync: we measure how fast frames can go
  std::string error;
  if (!LoadGl(error)) {
    platform::Log::Error("[Baseline] the GL driver lacks " + error);
    return 3;
  }
  const GLuint program = LinkProgram(error);
  if (!program) {
    platform::Log::Error("[Baseline] the box shader does not build: " + error);
    return 3;
  }
  const BoxMesh mesh = MakeBoxMesh();
  const GLint modelLocation = gl::GetUniformLocation(program, "uModel");
  const GLint viewProjectionLocation = gl::GetUniformLocation(program, "uViewProjection");
  const GLint colorLocation = gl::GetUniformLocation(program, "uColor");
  const GLint lightLocation = gl::GetUniformLocation(program, "uLightDirection");

  // A square-ish grid on the ground, seen from behind and above like the play camera.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(options.boxes)))));
  const int rows = (options.boxes + columns - 1) / columns;
  const float halfWidth = 0.5f * static_cast<float>(columns - 1) * kBoxSpacing;
  const float halfDepth = 0.5f * static_cast<float>(rows - 1) * kBoxSpacing;
  const float reach = std::max(halfWidth, halfDepth) + kBoxSpacing;
  const Mat4 viewProjection = Multiply(Perspective(kFieldOfView, static_cast<float>(kWidth) / kHeight, kNear, kFar),
                                       LookAt({0, reach * 1.2f, reach * 1.8f}, {0, 0, 0}, {0, 1, 0}));
  const Vec3 light = Normalized({0.4f, 1.0f, 0.3f});

  gl::Viewport(0, 0, kWidth, kHeight);
  gl::Enable(GL_DEPTH_TEST);
  gl::Enable(GL_CULL_FACE);
  gl::ClearColor(0.55f, 0.7f, 0.85f, 1);

  long long frame = 0;
  double cpuMilliseconds = 0;
  double firstFrameMilliseconds = 0;
  long long drawCalls = 0;
  Clock::time_point firstSwap;
  bool quit = false;
  while (frame < options.frames && !quit) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) quit = true;
    }
    const Clock::time_point frameStart = Clock::now();
    const double cpuBefore = platform::ProcessFigures::ThreadCpuMilliseconds();
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::UseProgram(program);
    gl::UniformMatrix4fv(viewProjectionLocation, 1, GL_FALSE, viewProjection.data());
    gl::Uniform3f(lightLocation, light.x, light.y, light.z);
    gl::BindVertexArray(mesh.vertexArray);
    // Each box turns a little every frame, so its matrix is worked out and sent anew each
    // time, as a moving scene's would be.
    const float spin = static_cast<float>(frame) * 0.01f;
    for (int i = 0; i < options.boxes; ++i) {
      const int column = i % columns, row = i / columns;
      const Vec3 centre{static_cast<float>(column) * kBoxSpacing - halfWidth, 0.5f * kBoxSize,
                        static_cast<float>(row) * kBoxSpacing - halfDepth};
      const Mat4 model = BoxModel(centre, kBoxSize, spin + 0.3f * static_cast<float>(i));
      gl::UniformMatrix4fv(modelLocation, 1, GL_FALSE, model.data());
      gl::Uniform3f(colorLocation, 0.3f + 0.7f * static_cast<float>(column) / static_cast<float>(columns), 0.5f,
                    0.3f + 0.7f * static_cast<float>(row) / static_cast<float>(std::max(rows, 1)));
      gl::DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
      ++drawCalls;
    }
    cpuMilliseconds += platform::ProcessFigures::ThreadCpuMilliseconds() - cpuBefore;
    ++frame;
    gl::Flush();  // as the game does: an off-screen swap alone would let frames go undrawn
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

  gl::DeleteBuffers(1, &mesh.indexBuffer);
  gl::DeleteBuffers(1, &mesh.vertexBuffer);
  gl::DeleteVertexArrays(1, &mesh.vertexArray);
  gl::DeleteProgram(program);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();

  // The first frame carries the driver's shader compiles and is reported on its own, so the
  // rate counts only the frames after it.
  const double seconds = std::chrono::duration<double>(end - firstSwap).count();
  const double fps = frame > 1 && seconds > 0 ? static_cast<double>(frame - 1) / seconds : 0.0;
  std::printf("fps=%.1f cpu_ms=%.2f draw_calls=%lld first_frame_ms=%.0f peak_rss_mb=%.1f\n", fps,
              cpuMilliseconds / static_cast<double>(frame), drawCalls / frame, firstFrameMilliseconds,
              platform::ProcessFigures::PeakRssMegabytes());
  return 0;
}
