/*
 * Halves a texture on the CPU as often as the limit asks. `Choose` settles the number of halvings
 * from the size alone, and `Reduce` repeats them on the pixels, so both need the same width and
 * height.
 */
#include "platform/render/gl/TextureMips.h"

#include <algorithm>

namespace platform {

TextureMips::Base TextureMips::Choose(int width, int height, int textureLimit) {
  Base base{0, width, height};
  // Stops once either side is 1: 256 by 4 under a limit of 3 ends at 64 by 1 with two levels
  // skipped.
  for (int level = 0; level < textureLimit && base.width > 1 && base.height > 1; ++level) {
    ++base.skipped;
    base.width /= 2;
    base.height /= 2;
  }
  return base;
}

std::vector<std::uint8_t> TextureMips::Reduce(const std::vector<std::uint8_t>& pixels, int width, int height,
                                              int channels, const Base& base) {
  std::vector<std::uint8_t> level = pixels;
  int w = width;
  int h = height;
  for (int step = 0; step < base.skipped; ++step) {
    const int halfW = std::max(w / 2, 1);
    const int halfH = std::max(h / 2, 1);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(halfW) * halfH * channels);
    for (int y = 0; y < halfH; ++y) {
      for (int x = 0; x < halfW; ++x) {
        for (int c = 0; c < channels; ++c) {
          // The clamp matters only for a side of 1 pixel, whose single row or column is then read
          // twice.
          auto at = [&](int px, int py) {
            return static_cast<int>(
                level[(static_cast<std::size_t>(std::min(py, h - 1)) * w + std::min(px, w - 1)) * channels + c]);
          };
          const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
          // Adding 2 rounds to the nearest value: a sum of 7 gives 2, not 1.
          half[(static_cast<std::size_t>(y) * halfW + x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    level = std::move(half);
    w = halfW;
    h = halfH;
  }
  return level;
}

}  // namespace platform
