#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlUiBatch.h"

namespace platform {

class GlFont;
class Image;
struct SpriteShape;

/// Turns a frame's widget draws into the UI batch's quads and triangles: images (plain,
/// filled in any of the fill methods, showing a render texture, or a shape sprite) and text
/// laid out from the baked font.
class GlUiPainter {
 public:
  GlUiPainter(GlUiBatch& batch, const GlFont& font) : ui_(batch), font_(font) {}
  GlUiPainter(const GlUiPainter&) = delete;
  GlUiPainter& operator=(const GlUiPainter&) = delete;

  void Paint(const RenderFrame::UiDraw& draw);

 private:
  void DrawImage(const Image& image, Rect rect, float degrees, Color color);
  void DrawShape(const SpriteShape& shape, const Rect& rect, float degrees, Color color);
  void DrawRadial(const Rect& rect, float amount, int origin, bool clockwise, Color color, GlUiBatch::Fill fill);
  void DrawText(const std::string& text, int fontSize, int alignment, bool wordWrap, float scale, const Rect& rect,
                Color color);
  /// `line` broken at spaces into lines no wider than `width` (pixels at the baked size);
  /// a word longer than that keeps a line of its own.
  void Wrap(const std::u32string& line, float width, std::vector<std::u32string>& out) const;

  GlUiBatch& ui_;
  const GlFont& font_;
};

}  // namespace platform
