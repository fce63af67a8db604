/*
 * Turns one UI draw into batch quads and triangles: text when the draw has it, otherwise an image.
 * An image goes out as a tinted shape, a whole rectangle, a part-filled one or a radial sector;
 * text is split into lines, wrapped if asked, then placed glyph by glyph. Rectangles have y
 * growing upwards, so r.y is the bottom edge. Everything goes into the shared batch, and a render
 * texture has to be set there as its picture before the quads that show it.
 */
#include "platform/render/gl/GlUiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/Transform.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"

namespace platform {

void GlUiPainter::Paint(const RenderFrame::UiDraw& draw) {
  if (draw.text) {
    DrawText(draw.text->text, draw.text->fontSize, static_cast<int>(draw.text->alignment), draw.text->wordWrap,
             draw.scale, draw.rect, draw.color);
  } else if (draw.image) {
    DrawImage(*draw.image, draw.rect, draw.degrees, draw.color);
  }
}

void GlUiPainter::DrawImage(const Image& image, Rect r, float degrees, Color color) {
  // A render texture takes precedence over a sprite name. A name with no known shape falls through
  // and is drawn as a plain rectangle.
  if (!image.renderTexture && !image.sprite.empty()) {
    if (const SpriteShape* shape = SpriteShapes::Find(image.sprite)) {
      // Shapes turn with their object (a steering wheel), which plain rectangles do not.
      DrawShape(*shape, r, degrees, color);
      return;
    }
  }
  GlUiBatch::Fill fill = GlUiBatch::Fill::Solid;
  if (image.renderTexture) {
    const GlRenderTarget* target = GlRenderTarget::Existing(*image.renderTexture);
    if (!target) return;  // no camera has drawn into it yet
    ui_.SetPicture(target->colorTexture());
    fill = GlUiBatch::Fill::Picture;
    if (image.preserveAspect && r.width > 0 && r.height > 0) {
      const float aspect = image.renderTexture->aspect();
      // Fits the picture inside the rectangle and centres it. With an aspect of 1, a 200 by 100
      // rectangle becomes 100 wide and x moves right by 50.
      if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
    }
  }
  // The fill amount counts for Filled images only; other types are drawn whole.
  const float amount = image.type == ImageType::Filled ? image.fillAmount() : 1.0f;
  if (amount <= 0.0f) return;
  if (image.type == ImageType::Simple || amount >= 1.0f) {
    ui_.Quad(r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, color, fill);
    return;
  }
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      if (image.fillOrigin == 1) {
        // The texture coordinates are cut along with the rectangle, so a partial fill uncovers the
        // picture instead of squeezing it. At 0.25 from the right, u runs from 0.75 to 1.
        ui_.Quad(r.xMax() - r.width * amount, r.y, r.xMax(), r.yMax(), 1 - amount, 0, 1, 1, color, fill);
      } else {
        ui_.Quad(r.x, r.y, r.x + r.width * amount, r.yMax(), 0, 0, amount, 1, color, fill);
      }
      return;
    case FillMethod::Vertical:
      if (image.fillOrigin == 1) {
        ui_.Quad(r.x, r.yMax() - r.height * amount, r.xMax(), r.yMax(), 0, 1 - amount, 1, 1, color, fill);
      } else {
        ui_.Quad(r.x, r.y, r.xMax(), r.y + r.height * amount, 0, 0, 1, amount, color, fill);
      }
      return;
    case FillMethod::Radial360:
      DrawRadial(r, amount, image.fillOrigin, image.fillClockwise, color, fill);
      return;
  }
}

void GlUiPainter::DrawShape(const SpriteShape& shape, const Rect& r, float degrees, Color color) {
  auto place = [&](core::Vector2 p) {
    const core::Vector2 at = shape.Place(p, r, degrees);
    return GlUiBatch::Corner{at.x, at.y, p.x, p.y};
  };
  for (const SpriteShape::Triangle& t : shape.triangles) {
    // A shade above 1 brightens, so each channel is capped at 1; alpha is left alone.
    const Color shaded{std::min(color.r * t.shade, 1.0f), std::min(color.g * t.shade, 1.0f),
                       std::min(color.b * t.shade, 1.0f), color.a};
    ui_.Triangle(place(t.a), place(t.b), place(t.c), shaded, GlUiBatch::Fill::Solid);
  }
}

void GlUiPainter::DrawRadial(const Rect& r, float amount, int origin, bool clockwise, Color color,
                             GlUiBatch::Fill fill) {
  // Angles in the rectangle squashed to a square, where its corners sit at 45 + 90k
  // degrees; between two corners the edge is straight, so one triangle per stretch
  // between the sweep's ends and the corners it passes covers the sector exactly.
  static constexpr std::array<float, 4> kStart{-90, 0, 90, 180};  // bottom, right, top, left
  const float start = kStart[static_cast<std::size_t>(origin & 3)];
  // Clockwise means a falling angle. From the top (90) a clockwise quarter ends at 0, the right
  // side, and passes the corner at 45, which gives two triangles.
  const float end = start + (clockwise ? -360.0f : 360.0f) * amount;
  const float low = std::min(start, end), high = std::max(start, end);
  std::vector<float> angles{low};
  for (float corner = -315; corner < 540; corner += 90) {
    if (corner > low && corner < high) angles.push_back(corner);
  }
  angles.push_back(high);
  const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
  auto edge = [&](float degrees) {
    const float a = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    // Stretches the unit circle's point out to the square's edge. At 45 degrees both parts are
    // about 0.707, so t is about 1.414 and the point lands on the corner.
    const float t = 1.0f / std::max(std::abs(c), std::abs(s));
    return GlUiBatch::Corner{cx + c * t * r.width * 0.5f, cy + s * t * r.height * 0.5f, 0.5f + 0.5f * c * t,
                             0.5f + 0.5f * s * t};
  };
  const GlUiBatch::Corner centre{cx, cy, 0.5f, 0.5f};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i)
    ui_.Triangle(centre, edge(angles[i]), edge(angles[i + 1]), color, fill);
}

void GlUiPainter::Wrap(const std::u32string& line, float width, std::vector<std::u32string>& out) const {
  std::u32string current;
  std::size_t start = 0;
  // The <= lets an empty line through once, so a blank line in the text stays a blank line.
  while (start <= line.size()) {
    std::size_t end = line.find(U' ', start);
    if (end == std::u32string::npos) end = line.size();
    const std::u32string word = line.substr(start, end - start);
    std::u32string tried = current.empty() ? word : current + U' ' + word;
    if (!current.empty() && font_.LineWidth(tried) > width) {
      out.push_back(current);
      // The word that did not fit opens the next line, and the space before it is dropped.
      tried = word;
    }
    current = std::move(tried);
    start = end + 1;
  }
  out.push_back(current);
}

void GlUiPainter::DrawText(const std::string& text, int fontSize, int alignment, bool wordWrap, float scale,
                           const Rect& r, Color color) {
  if (text.empty() || !font_.loaded()) return;
  const float s = static_cast<float>(fontSize) * scale / GlFont::kBakedPixelHeight;
  if (s <= 0.0f) return;
  // Starts with one line so back() is valid; lines therefore never ends up empty, and size() - 1
  // below cannot wrap round.
  std::vector<std::u32string> given(1);
  for (char32_t c : GlFont::Decode(text)) {
    if (c == U'\n') {
      given.emplace_back();
    } else {
      given.back().push_back(c);
    }
  }
  std::vector<std::u32string> lines;
  if (wordWrap && r.width > 0) {
    // Wrap measures in baked pixels, so the width is divided by the scale first.
    for (const std::u32string& line : given) Wrap(line, r.width / s, lines);
  } else {
    lines = std::move(given);
  }
  // Alignment counts row by row from the upper left: 5 gives column 2 and row 1, right and middle.
  const int column = alignment % 3;  // left, centre, right
  const int row = alignment / 3;     // upper, middle, lower
  const float lineHeight = font_.lineHeight() * s;
  // Line steps lie between baselines, so three lines take two steps plus one ascent and descent.
  const float block = static_cast<float>(lines.size() - 1) * lineHeight + (font_.ascent() + font_.descent()) * s;
  const float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + block) * 0.5f : r.y + block;
  float baseline = top - font_.ascent() * s;
  for (const std::u32string& line : lines) {
    const float width = font_.LineWidth(line) * s;
    float pen = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.xMax() - width;
    for (char32_t c : line) {
      const GlFont::Glyph* g = font_.Find(c);
      if (!g) continue;
      // A glyph without width, such as a space, draws nothing but still moves the pen.
      if (g->x1 > g->x0) {
        ui_.Quad(pen + g->x0 * s, baseline + g->y0 * s, pen + g->x1 * s, baseline + g->y1 * s, g->u0, g->v1, g->u1,
                 g->v0, color, GlUiBatch::Fill::Glyph);
      }
      pen += g->advance * s;
    }
    baseline -= lineHeight;
  }
}

}  // namespace platform
