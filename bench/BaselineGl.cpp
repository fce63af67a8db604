/*
 * Wraps raw OpenGL calls for building shader programs and saving the framebuffer as a PNG, with a
 * matrix product beside them. LoadGl has to succeed first, since the other GL helpers call through
 * the functions it loads. A failed build returns 0 and leaves the driver's log in error.
 */
#include "bench/BaselineGl.h"

#include <SDL.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <vector>

namespace baseline {
namespace {

GLuint CompileShader(GLenum type, const std::string& source, std::string& error) {
  const GLuint shader = gl::CreateShader(type);
  const char* text = source.c_str();
  gl::ShaderSource(shader, 1, &text, nullptr);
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

}  // namespace

// Returns a * b in column-major storage: row 1 of column 2 sits at index 9. The product applies b
// to a column vector first, then a.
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

bool LoadGl(std::string& missing) {
  return gl::Load([](const char* name) { return SDL_GL_GetProcAddress(name); }, missing);
}

GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return 0;
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    gl::DeleteShader(vertex);
    return 0;
  }
  const GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vertex);
  gl::AttachShader(program, fragment);
  gl::LinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them with the program, so the
  // program is all that is left to release.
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

bool WriteScreenPng(int width, int height, const std::string& file) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
  // Packs rows tightly to match the buffer: at width 5 a row is 15 bytes, which the default
  // alignment of 4 would pad to 16, shifting later rows.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows start at the bottom; a PNG's at the top.
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

}  // namespace baseline
