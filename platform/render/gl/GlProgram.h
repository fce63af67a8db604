#pragma once

#include <string>
#include <string_view>

#include "platform/render/gl/GlApi.h"

namespace platform {

/// A linked GL shader program made from one vertex and one fragment source.
///
/// The sources are written once in the common part of GLSL 3.30 and GLSL ES 3.00; the
/// version line (and `highp` precision for ES) is put in front here, so the same text
/// builds for desktop GL and GLES.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  /// Compiles and links; false with the driver's log in `error`.
  [[nodiscard]] bool Build(std::string_view vertexBody, std::string_view fragmentBody, bool gles, std::string& error);
  void Use() const { gl::UseProgram(program_); }
  /// Location of a uniform (-1 when the driver optimised it away).
  GLint Uniform(const char* name) const { return gl::GetUniformLocation(program_, name); }
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
  unsigned generation_ = 0;
};

}  // namespace platform
