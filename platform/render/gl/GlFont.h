#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gl/GlApi.h"

namespace platform {

/// One font baked once into a glyph atlas (a single-channel texture) with stb_truetype,
/// for the Latin-1 characters. Text at any size is drawn from this one bake, scaled, so
/// the atlas is baked large and mip-mapped to stay smooth when drawn small.
class GlFont {
 public:
  /// A glyph's quad relative to the pen (pixels at `bakedPixelHeight`, y up from the
  /// baseline) and its corners in the atlas (0..1, v down).
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
  };

  static constexpr float kBakedPixelHeight = 64.0f;  ///< size of the bake (pixels)
  static constexpr int kFirstChar = 32;
  static constexpr int kCharCount = 224;  ///< up to U+00FF

  GlFont() = default;
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;
  ~GlFont();

  /// Reads the TrueType file and bakes the atlas, uploaded under `textureLimit` (see
  /// `SetTextureLimit`); false with a tagged error line.
  [[nodiscard]] bool Load(const std::filesystem::path& file, std::string& error, int textureLimit = 0);
  /// Uploads the atlas again at half (1) or quarter (2) size, or full (0), when the limit
  /// differs from the one it went up under. The glyphs keep their places: they are
  /// measured in fractions of the atlas.
  void SetTextureLimit(int textureLimit);
  int textureLimit() const { return textureLimit_; }
  /// Size of the atlas as it went to the GPU (pixels).
  int uploadedWidth() const { return uploadedWidth_; }
  int uploadedHeight() const { return uploadedHeight_; }
  bool loaded() const { return texture_ != 0; }
  GLuint texture() const { return texture_; }

  /// The glyph of a character, or null for one the bake lacks (it is then skipped).
  const Glyph* Find(char32_t character) const;
  /// Above and below the baseline, and baseline to baseline (pixels at the baked size).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return lineHeight_; }
  /// Width of one line of text (pixels at the baked size).
  float LineWidth(std::u32string_view line) const;

  /// UTF-8 to characters; broken bytes become U+FFFD (which is then skipped).
  static std::u32string Decode(std::string_view utf8);

 private:
  std::array<Glyph, kCharCount> glyphs_{};
  float ascent_ = 0;
  float descent_ = 0;
  float lineHeight_ = 0;
  // The full-size bake stays here so a new limit can be applied without baking again.
  std::vector<unsigned char> atlas_;
  int textureLimit_ = 0;
  int uploadedWidth_ = 0;
  int uploadedHeight_ = 0;
  GLuint texture_ = 0;
  unsigned generation_ = 0;
};

}  // namespace platform
