#pragma once

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/render/FrameDump.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlProgram.h"

namespace platform {

/// Collects a canvas's quads and triangles in screen pixels and draws them in as few
/// calls as it can: everything goes into one buffer, drawn as runs of the same fill in the
/// order they came (plain colour, text from the font atlas, a picture). A change of picture
/// (a render texture) draws what came before.
class GlUiBatch {
 public:
  /// What a vertex takes its colour from.
  enum class Fill { Solid = 0, Glyph = 1, Picture = 2 };

  /// A corner: position (pixels from the bottom-left), texture coordinate.
  struct Corner {
    float x, y, u, v;
  };

  GlUiBatch() = default;
  GlUiBatch(const GlUiBatch&) = delete;
  GlUiBatch& operator=(const GlUiBatch&) = delete;
  ~GlUiBatch();

  [[nodiscard]] bool Init(bool gles, std::string& error);
  /// Starts drawing onto a target of this size, with the font atlas to use for glyphs.
  /// Turns blending on; `Flush` turns it off for opaque runs.
  void Begin(int width, int height, GLuint fontTexture);
  /// Uses this picture for the `Picture` vertices that follow (drawing what came before).
  void SetPicture(GLuint texture);
  void Triangle(const Corner& a, const Corner& b, const Corner& c, Color color, Fill fill);
  /// An axis-aligned rectangle from (x0, y0) to (x1, y1) with texture corners u0..u1, v0..v1.
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color color, Fill fill);
  /// Draws what is collected.
  void Flush();
  /// GL draws issued since `Begin`.
  int drawCalls() const { return drawCalls_; }

  /// A flush as it went to GL, with the texture its picture runs showed (0: none).
  struct Flushed {
    FrameDump::UiBatch batch;
    GLuint picture = 0;
  };
  /// When set, every flush is also copied here (a frame dump).
  std::vector<Flushed>* capture = nullptr;

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  /// Consecutive vertices with the same fill, drawn with one call.
  struct Run {
    Fill fill;
    bool blend;
    std::size_t first;
    std::size_t count;
  };
  struct Program {
    GlProgram program;
    GLint projection = -1;
  };
  static constexpr int kFillKinds = 3;

  Program programs_[kFillKinds];
  std::vector<Run> runs_;
  bool blending_ = true;  // what GL_BLEND is set to now
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;  // vertices the GL buffer holds
  std::vector<Vertex> vertices_;
  GLuint picture_ = 0;
  GLuint font_ = 0;
  int drawCalls_ = 0;
  unsigned generation_ = 0;
};

}  // namespace platform
