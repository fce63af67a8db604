/*
 * Gathers UI triangles in memory and sends them to GL in one upload per flush. `Init` must succeed
 * first; then `Begin` sets the target size and font, `Triangle` and `Quad` append vertices and
 * extend runs, and `Flush` draws the runs in order. `Begin` discards whatever is still waiting, so
 * a frame has to end with `Flush`.
 */
#include "platform/render/gl/GlUiBatch.h"

#include <cstddef>

#include "core/Matrix4x4.h"
#include "platform/render/gl/GlUiShaders.h"

namespace platform {

GlUiBatch::~GlUiBatch() {
  if (!gl::Owns(generation_)) return;
  if (buffer_) gl::DeleteBuffers(1, &buffer_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool GlUiBatch::Init(bool gles, std::string& error) {
  const char* fragments[kFillKinds] = {gl_shaders::kUiSolidFragment, gl_shaders::kUiGlyphFragment,
                                       gl_shaders::kUiPictureFragment};
  for (int kind = 0; kind < kFillKinds; ++kind) {
    Program& program = programs_[kind];
    if (!program.program.Build(gl_shaders::kUiVertex, fragments[kind], gles, error)) return false;
    program.program.Use();
    program.projection = program.program.Uniform("uProjection");
    // Kind 0 is the solid fill, which reads no texture; the others sample unit 0, where `Flush`
    // binds.
    if (kind != 0) gl::Uniform1i(program.program.Uniform("uTexture"), 0);
  }
  generation_ = gl::Generation();
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &buffer_);
  gl::BindVertexArray(vao_);
  // The buffer must be bound before the attribute pointers are set, because the vertex array
  // records the buffer bound at that moment.
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
  gl::BindVertexArray(0);
  return true;
}

void GlUiBatch::Begin(int width, int height, GLuint fontTexture) {
  vertices_.clear();
  picture_ = 0;
  font_ = fontTexture;
  drawCalls_ = 0;
  runs_.clear();
  // Blending is switched run by run from here on; the caller's blend function is kept.
  gl::Enable(GL_BLEND);
  blending_ = true;
  const core::Matrix4x4 projection =
      core::Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  // Uniforms belong to a program, so the projection is set on all three.
  for (Program& program : programs_) {
    program.program.Use();
    gl::UniformMatrix4fv(program.projection, 1, GL_FALSE, projection.data());
  }
}

void GlUiBatch::SetPicture(GLuint texture) {
  if (texture == picture_) return;
  // Runs do not record their texture, so waiting picture runs must be drawn before `picture_`
  // changes.
  Flush();
  picture_ = texture;
}

void GlUiBatch::Triangle(const Corner& a, const Corner& b, const Corner& c, Color color, Fill fill) {
  // Painter's order is kept: a change of fill or of see-through starts a new run, drawn
  // after the one before. Opaque runs skip blending, which is most of a UI pixel's cost on a
  // software rasteriser.
  const bool blend = fill == Fill::Glyph || color.a < 1.0f;
  // Two opaque solid quads and then a glyph quad give two runs: first 0 with count 12, and first
  // 12 with count 6.
  if (runs_.empty() || runs_.back().fill != fill || runs_.back().blend != blend) {
    runs_.push_back({fill, blend, vertices_.size(), 0});
  }
  for (const Corner* corner : {&a, &b, &c}) {
    vertices_.push_back({corner->x, corner->y, corner->u, corner->v, color.r, color.g, color.b, color.a});
  }
  runs_.back().count += 3;
}

void GlUiBatch::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color,
                     Fill fill) {
  const Corner bottomLeft{x0, y0, u0, v0}, bottomRight{x1, y0, u1, v0};
  const Corner topLeft{x0, y1, u0, v1}, topRight{x1, y1, u1, v1};
  // Both triangles wind the same way, clockwise with y up when x0 < x1 and y0 < y1.
  Triangle(bottomLeft, topLeft, topRight, color, fill);
  Triangle(bottomLeft, topRight, bottomRight, color, fill);
}

void GlUiBatch::Flush() {
  if (vertices_.empty()) return;
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  // Grows to twice the need: 600 vertices reserve room for 1200, and later flushes up to that size
  // reuse the storage.
  if (vertices_.size() > capacity_) {
    capacity_ = vertices_.size() * 2;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  if (capture) {
    Flushed& copy = capture->emplace_back();
    copy.picture = picture_;
    for (const Vertex& v : vertices_)
      copy.batch.vertices.insert(copy.batch.vertices.end(), {v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a});
    for (const Run& run : runs_) {
      copy.batch.runs.push_back({static_cast<std::uint32_t>(run.fill), run.blend, static_cast<std::uint32_t>(run.first),
                                 static_cast<std::uint32_t>(run.count)});
    }
  }
  gl::ActiveTexture(GL_TEXTURE0);
  for (const Run& run : runs_) {
    const auto kind = static_cast<int>(run.fill);
    programs_[kind].program.Use();
    if (run.fill == Fill::Glyph) gl::BindTexture(GL_TEXTURE_2D, font_);
    if (run.fill == Fill::Picture) gl::BindTexture(GL_TEXTURE_2D, picture_);
    // `blending_` mirrors GL_BLEND to skip needless switches, so code that changes the state
    // between `Begin` and `Flush` would make it wrong. After the loop GL_BLEND stays as the last
    // run left it.
    if (run.blend != blending_) {
      if (run.blend)
        gl::Enable(GL_BLEND);
      else
        gl::Disable(GL_BLEND);
      blending_ = run.blend;
    }
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++drawCalls_;
  }
  vertices_.clear();
  runs_.clear();
  gl::BindVertexArray(0);
}

}  // namespace platform
