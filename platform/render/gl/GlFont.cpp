/*
 * Turns a font file into one glyph atlas with a table of quads and advances, and measures and
 * decodes text against that table. Load bakes on the CPU, keeps the pixels and lets
 * SetTextureLimit do the upload, which can be repeated at another size without touching the
 * glyphs. The texture is used and deleted only under the GL generation that made it.
 */
#include "platform/render/gl/GlFont.h"

#include <fstream>
#include <iterator>
#include <utility>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/render/gl/GlTextureUpload.h"

namespace platform {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 1024;

}  // namespace

GlFont::~GlFont() {
  if (texture_ && gl::Owns(generation_)) gl::DeleteTextures(1, &texture_);
}

bool GlFont::Load(const std::filesystem::path& file, std::string& error, int textureLimit) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // A file that cannot be opened gives empty data, which must be caught before the font parser
  // reads from the buffer.
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = "[Render] cannot read the font " + file.string() + "; install fonts-dejavu-core or name another .ttf";
    return false;
  }
  std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasWidth * kAtlasHeight));
  std::array<stbtt_bakedchar, kCharCount> baked{};
  // A positive result is the first unused atlas row; zero or less means some characters found no
  // room.
  if (stbtt_BakeFontBitmap(data.data(), 0, kBakedPixelHeight, atlas.data(), kAtlasWidth, kAtlasHeight, kFirstChar,
                           kCharCount, baked.data()) <= 0) {
    error = "[Render] the glyphs of " + file.string() + " do not fit the atlas";
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixelHeight);
  ascent_ = static_cast<float>(ascent) * scale;
  // The font gives descent as a negative number below the baseline; it is stored as a positive
  // distance.
  descent_ = static_cast<float>(-descent) * scale;
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
  for (int i = 0; i < kCharCount; ++i) {
    const stbtt_bakedchar& b = baked[static_cast<std::size_t>(i)];
    Glyph& g = glyphs_[static_cast<std::size_t>(i)];
    // The bake measures y downwards from the baseline; the UI measures it upwards.
    g.x0 = b.xoff;
    g.x1 = b.xoff + static_cast<float>(b.x1 - b.x0);
    g.y1 = -b.yoff;
    // With yoff -40 and a height of 50, the glyph spans from y1 = 40 above the baseline to y0 =
    // -10 below it.
    g.y0 = -b.yoff - static_cast<float>(b.y1 - b.y0);
    g.u0 = static_cast<float>(b.x0) / kAtlasWidth;
    g.u1 = static_cast<float>(b.x1) / kAtlasWidth;
    g.v0 = static_cast<float>(b.y0) / kAtlasHeight;
    g.v1 = static_cast<float>(b.y1) / kAtlasHeight;
    g.advance = b.xadvance;
  }

  atlas_ = std::move(atlas);
  generation_ = gl::Generation();
  gl::GenTextures(1, &texture_);
  // Matches no real limit, so the call below cannot return early; a leftover 0 would equal the
  // default limit and leave the texture without an image. The generation must be set by then too.
  textureLimit_ = -1;  // nothing uploaded yet
  SetTextureLimit(textureLimit);
  return true;
}

void GlFont::SetTextureLimit(int textureLimit) {
  if (!texture_ || !gl::Owns(generation_) || textureLimit == textureLimit_) return;
  textureLimit_ = textureLimit;
  const TextureMips::Base base =
      UploadMipmappedTexture(texture_, GL_RED, atlas_, kAtlasWidth, kAtlasHeight, textureLimit);
  uploadedWidth_ = base.width;
  uploadedHeight_ = base.height;
}

const GlFont::Glyph* GlFont::Find(char32_t character) const {
  // U+FFFD gives 65501, far past the last index 223, so broken text adds no width.
  const auto index = static_cast<long>(character) - kFirstChar;
  if (index < 0 || index >= kCharCount) return nullptr;
  return &glyphs_[static_cast<std::size_t>(index)];
}

float GlFont::LineWidth(std::u32string_view line) const {
  float width = 0;
  for (char32_t c : line) {
    if (const Glyph* g = Find(c)) width += g->advance;
  }
  return width;
}

std::u32string GlFont::Decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Keeps the lead's payload bits: for C3 A9, 0xC3 & 0x1F is 3, then 3 << 6 | 0x29 gives U+00E9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    bool broken = false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) broken = true;
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(broken ? U'\uFFFD' : code);
    // After a broken sequence only the lead is skipped, so C3 41 yields U+FFFD and then A.
    i += broken ? 1 : static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace platform
