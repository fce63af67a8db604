/*
 * Turns a finished frame into a dump file: the scene is captured without the backend, then what
 * only the GL side knows is filled in, namely texture sizes after the limit, anisotropy, the font
 * atlas size and the flushed UI batches.
 */
#include "platform/render/gl/GlFrameDump.h"

#include "platform/render/FrameDumpCapture.h"
#include "platform/render/FrameDumpFile.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/TextureMips.h"

namespace platform {

// Moves each batch out of `ui`, so the caller must not read those batches afterwards.
std::string GlFrameDump::Write(const std::filesystem::path& file, const RenderFrame& frame, const Lighting& lighting,
                               int screenWidth, int screenHeight, const GlFont& font, const GlTextureCache& textures,
                               std::vector<GlUiBatch::Flushed>& ui) {
  FrameDumpCapture::Captured captured = FrameDumpCapture::Of(frame, lighting, screenWidth, screenHeight);
  FrameDump& dump = captured.dump;
  // Each texture as it went up: its base level under the limit, read as the cache reads it.
  for (FrameDump::Texture& texture : dump.textures) {
    const TextureMips::Base base = TextureMips::Choose(texture.width, texture.height, textures.textureLimit());
    // Reduce needs the full-size width and height, so it runs before they are overwritten with the
    // base level's.
    if (base.skipped > 0) texture.pixels = TextureMips::Reduce(texture.pixels, texture.width, texture.height, 4, base);
    texture.width = base.width;
    texture.height = base.height;
    texture.anisotropy = textures.anisotropy();
  }
  dump.fontWidth = font.uploadedWidth();
  dump.fontHeight = font.uploadedHeight();
  for (GlUiBatch::Flushed& flushed : ui) {
    FrameDump::UiBatch& batch = dump.ui.emplace_back(std::move(flushed.batch));
    for (std::size_t t = 0; t < captured.targets.size(); ++t) {
      const GlRenderTarget* target = GlRenderTarget::Existing(*captured.targets[t]);
      // A GL texture name means nothing outside its context, so the batch stores the target's
      // index in `captured.targets` instead; with no match, `batch.picture` stays as it came.
      if (flushed.picture != 0 && target && target->colorTexture() == flushed.picture) {
        batch.picture = static_cast<std::int32_t>(t);
      }
    }
  }
  return FrameDumpFile::Write(file, dump);
}

}  // namespace platform
