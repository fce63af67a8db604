#include "platform/render/gl/GlFrameDump.h"

#include "platform/render/FrameDumpCapture.h"
#include "platform/render/FrameDumpFile.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlRenderTarget.h"

namespace platform {

std::string GlFrameDump::Write(const std::filesystem::path& file, const RenderFrame& frame, const Lighting& lighting,
                               int screenWidth, int screenHeight, const GlFont& font,
                               std::vector<GlUiBatch::Flushed>& ui) {
  FrameDumpCapture::Captured captured = FrameDumpCapture::Of(frame, lighting, screenWidth, screenHeight);
  FrameDump& dump = captured.dump;
  dump.fontWidth = font.uploadedWidth();
  dump.fontHeight = font.uploadedHeight();
  for (GlUiBatch::Flushed& flushed : ui) {
    FrameDump::UiBatch& batch = dump.ui.emplace_back(std::move(flushed.batch));
    for (std::size_t t = 0; t < captured.targets.size(); ++t) {
      const GlRenderTarget* target = GlRenderTarget::Existing(*captured.targets[t]);
      if (flushed.picture != 0 && target && target->colorTexture() == flushed.picture) {
        batch.picture = static_cast<std::int32_t>(t);
      }
    }
  }
  return FrameDumpFile::Write(file, dump);
}

}  // namespace platform
