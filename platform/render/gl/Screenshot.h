#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// Pixels read back from GL, top row first, four bytes (RGBA) a pixel.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  /// The pixel at x from the left and y from the BOTTOM (GL's and the UI's way round).
  const std::uint8_t* At(int x, int y) const {
    return rgba.data() +
           (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               4;
  }
};

/// Reads the picture drawn so far into the screen (the back buffer, before the swap).
Pixels ReadScreenPixels(int width, int height);
/// Reads a framebuffer's first colour attachment (a render texture's target).
Pixels ReadFramebufferPixels(unsigned framebuffer, int width, int height);
/// Writes the pixels as an opaque PNG; false with a tagged error line naming the file.
[[nodiscard]] bool WritePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error);

}  // namespace platform
