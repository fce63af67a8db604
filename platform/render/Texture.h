#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// A picture a mesh renderer lays over its mesh through the mesh's texture coordinates:
/// RGBA, 8 bits a channel, rows packed from the top, made in code (the asphalt). It
/// repeats past 0..1 and is drawn mip-mapped, under the device's texture limit.
///
/// A plain data record like `Mesh`: fill it, then share it as
/// `std::shared_ptr<const Texture>`; it does not change once drawn.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes

  /// Sizes above zero and the pixels to match: what a backend needs to upload it.
  [[nodiscard]] bool IsValid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * height * 4;
  }
};

}  // namespace platform
