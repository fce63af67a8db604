#pragma once

#include <cstdint>
#include <vector>

namespace platform {

/// Which mip level of a texture goes to the GPU as its largest one under the device's
/// texture limit, and the pixels of that level. No GL here, so the choice can be tested
/// without a context.
struct TextureMips {
  /// Where the upload starts: `skipped` top levels left out, leaving a base of this size.
  struct Base {
    int skipped = 0;
    int width = 0;
    int height = 0;
  };

  /// The base for a `width` by `height` texture under `textureLimit` (0 full size, 1 half,
  /// 2 quarter). A texture too small to halve that often keeps its smallest level, 1 pixel
  /// on its shorter side; a limit below 0 counts as 0.
  static Base Choose(int width, int height, int textureLimit);

  /// The pixels of `base` from the full-size pixels (`channels` bytes a pixel, rows packed),
  /// each level the average of the 2 by 2 pixels of the one above, as the mip chain the GPU
  /// would build. Odd edges drop their last row or column.
  static std::vector<std::uint8_t> Reduce(const std::vector<std::uint8_t>& pixels, int width, int height, int channels,
                                          const Base& base);
};

}  // namespace platform
