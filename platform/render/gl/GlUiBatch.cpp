#include "platform/render/gl/GlUiBatch.h"

#include <cstddef>

#include "core/Matrix4x4.h"

namespace platform {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aFill;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vFill = aFill;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFill;
uniform sampler2D uFont;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
  if (vFill < 0.5) {
    fragColor = vColor;
  } else if (vFill < 1.5) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
  } else {
    // A camera's picture is opaque whatever alpha its meshes left in it.
    fragColor = vec4(vColor.rgb * texture(uPicture, vUv).rgb, vColor.a);
  }
}
)";

}  // namespace

GlUiBatch::~GlUiBatch() {
  if (!gl::Owns(generation_)) return;
  if (buffer_) gl::DeleteBuffers(1, &buffer_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool GlUiBatch::Init(bool gles, std::string& error) {
  if (!program_.Build(kVertex, kFragment, gles, error)) return false;
  program_.Use();
  projection_ = program_.Uniform("uProjection");
  gl::Uniform1i(program_.Uniform("uFont"), 0);
  gl::Uniform1i(program_.Uniform("uPicture"), 1);
  generation_ = gl::Generation();
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &buffer_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, fill)));
  gl::BindVertexArray(0);
  return true;
}

void GlUiBatch::Begin(int width, int height, GLuint fontTexture) {
  vertices_.clear();
  picture_ = 0;
  font_ = fontTexture;
  drawCalls_ = 0;
  program_.Use();
  const core::Matrix4x4 projection =
      core::Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  gl::UniformMatrix4fv(projection_, 1, GL_FALSE, projection.data());
}

void GlUiBatch::SetPicture(GLuint texture) {
  if (texture == picture_) return;
  Flush();
  picture_ = texture;
}

void GlUiBatch::Triangle(const Corner& a, const Corner& b, const Corner& c, Color color, Fill fill) {
  const auto f = static_cast<float>(fill);
  for (const Corner* corner : {&a, &b, &c}) {
    vertices_.push_back({corner->x, corner->y, corner->u, corner->v, color.r, color.g, color.b, color.a, f});
  }
}

void GlUiBatch::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
                     Fill fill) {
  const Corner bottomLeft{x0, y0, u0, v0}, bottomRight{x1, y0, u1, v0};
  const Corner topLeft{x0, y1, u0, v1}, topRight{x1, y1, u1, v1};
  Triangle(bottomLeft, topLeft, topRight, color, fill);
  Triangle(bottomLeft, topRight, bottomRight, color, fill);
}

void GlUiBatch::Flush() {
  if (vertices_.empty()) return;
  program_.Use();
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  if (vertices_.size() > capacity_) {
    capacity_ = vertices_.size() * 2;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, font_);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, picture_);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
  gl::BindVertexArray(0);
}

}  // namespace platform
