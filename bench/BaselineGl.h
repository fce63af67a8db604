#pragma once

// The plain GL of render_baseline: the GL functions looked up through SDL from the current
// context as the game does, and a shader program built from two sources.

#include <array>
#include <string>

// The same loader as the game's (only function pointers, nothing of the engine).
#include "platform/render/gl/GlApi.h"

namespace baseline {
namespace gl = platform::gl;
}  // namespace baseline

namespace baseline {

/// Column-major 4x4 matrix, the layout GL takes without transposing.
using Mat4 = std::array<float, 16>;

/// a times b.
Mat4 Multiply(const Mat4& a, const Mat4& b);

/// Fills `gl::*` from the current context; the first missing name goes to `missing`.
[[nodiscard]] bool LoadGl(std::string& missing);

/// A linked program from two complete sources (version line included), or 0 with the
/// driver's log in `error`.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error);

/// Writes the screen's picture as drawn so far (before the swap) to a PNG; false on failure.
[[nodiscard]] bool WriteScreenPng(int width, int height, const std::string& file);

}  // namespace baseline
