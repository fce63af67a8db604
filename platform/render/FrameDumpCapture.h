#pragma once

#include <vector>

#include "platform/render/FrameDump.h"
#include "platform/render/Lighting.h"
#include "platform/render/RenderFrame.h"

namespace platform {

class RenderTexture;

/// Turns what a frame draws into a `FrameDump`: each mesh once, with the vertex layout the
/// GL buffers hold, and each camera's pass with its own copy of the draws it lets through,
/// in the order and with the numbers the GL renderer sends, the sun's map and its casters
/// first, each draw marked with the texture and the map it reads, a backdrop as the target
/// it shows. The UI is left to the backend,
/// which alone knows how its painter breaks the widgets into batches.
class FrameDumpCapture {
 public:
  struct Captured {
    FrameDump dump;
    /// The render textures behind `dump.targets`, index for index.
    std::vector<const RenderTexture*> targets;
    /// The mesh textures behind `dump.textures`, whose pixels are dumped at full size; the
    /// backend sizes them as it uploaded them.
    std::vector<const Texture*> textures;
  };

  [[nodiscard]] static Captured Of(const RenderFrame& frame, const Lighting& lighting, int screenWidth,
                                   int screenHeight);
};

}  // namespace platform
