/*
 * Builds a GL program from two shader bodies. Build compiles the vertex stage, then the fragment
 * stage, then links them, and stops at the first failure with the driver's log in the error text.
 * The context generation is stored next to the program name, so the destructor deletes the program
 * just when that context still owns it.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

namespace platform {
namespace {

// Returns 0 on failure with the shader already deleted, so the caller has nothing to free. GLSL
// wants the version line first, which is why it is put before the body and the body must not bring
// its own.
GLuint Compile(GLenum stage, std::string_view body, bool gles, std::string& error) {
  const std::string source =
      std::string(gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + std::string(body);
  const GLuint shader = gl::CreateShader(stage);
  const char* text = source.c_str();
  // Null lengths make GL read up to a terminating zero; the joined string supplies one, which a
  // string_view need not.
  gl::ShaderSource(shader, 1, &text, nullptr);
  gl::CompileShader(shader);
  GLint ok = GL_FALSE;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte is kept, so a reported length of 0 still gives a valid empty log.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl::GetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string("[Render] ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader does not compile: " + log.data();
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ && gl::Owns(generation_)) gl::DeleteProgram(program_);
}

bool GlProgram::Build(std::string_view vertexBody, std::string_view fragmentBody, bool gles, std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexBody, gles, error);
  if (!vertex) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody, gles, error);
  if (!fragment) {
    gl::DeleteShader(vertex);
    return false;
  }
  program_ = gl::CreateProgram();
  generation_ = gl::Generation();
  gl::AttachShader(program_, vertex);
  gl::AttachShader(program_, fragment);
  gl::LinkProgram(program_);
  gl::DeleteShader(vertex);  // the program keeps them while it lives
  gl::DeleteShader(fragment);
  GLint ok = GL_FALSE;
  gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl::GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl::GetProgramInfoLog(program_, length, nullptr, log.data());
    error = std::string("[Render] shader program does not link: ") + log.data();
    gl::DeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

}  // namespace platform
