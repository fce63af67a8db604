#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Lighting.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/GlUiBatch.h"

namespace platform {

class GlFont;

/// Writes the frame the GL renderer has just drawn as a `FrameDump` file: the frame's
/// cameras and meshes, and the UI batches exactly as they were flushed, their pictures
/// named by the camera target they show.
class GlFrameDump {
 public:
  /// Empty on success, else the reason (naming the file).
  [[nodiscard]] static std::string Write(const std::filesystem::path& file, const RenderFrame& frame,
                                         const Lighting& lighting, int screenWidth, int screenHeight,
                                         const GlFont& font, const GlTextureCache& textures,
                                         std::vector<GlUiBatch::Flushed>& ui);
};

}  // namespace platform
