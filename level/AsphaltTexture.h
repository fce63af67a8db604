#pragma once

#include <cstdint>
#include <memory>

#include "platform/Mesh.h"
#include "platform/render/Texture.h"

/// The course's asphalt, made in code: a tileable grey picture of fine grain and soft
/// patches crossed by a few darker tar seams and hairline cracks, kept subtle so the
/// floor's own colour (the tint) still reads. The same pixels every run.
class AsphaltTexture {
 public:
  static constexpr int kSize = 256;              ///< texels a side
  static constexpr float kMetresPerTile = 5.0f;  ///< the picture repeats every this many metres

  /// The one shared picture, made on first use.
  static std::shared_ptr<const platform::Texture> Shared();
  /// A fresh picture from `seed` (the shared one uses a fixed seed).
  static platform::Texture Make(std::uint32_t seed);
  /// Texture coordinates for a floor mesh, in metres over `kMetresPerTile`: the top read
  /// straight down, the sides across their own faces.
  static void MapFloor(platform::Mesh& mesh);
};
