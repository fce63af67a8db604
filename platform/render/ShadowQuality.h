#pragma once

namespace platform {

/// How the sun's shadows are drawn for the device's texture limit (the boot loader's
/// quality setting): a shadow map from the sun where memory allows, its size cut with the
/// limit like every other texture; on a device short of memory (limit 2, under 1000 MB) the
/// soft blob under each body instead, which costs no texture at all. The blobs are also what
/// a backend falls back to when it cannot make the map.
struct ShadowQuality {
  static constexpr int kFullMapSize = 1024;    ///< texels a side at full quality
  static constexpr int kBlobTextureLimit = 2;  ///< from this limit up: blob shadows
  static constexpr float kMapReach = 45.0f;    ///< farthest from the camera a shadow is drawn (world units)

  /// Texels a side of the shadow map under `textureLimit`, or 0 for blob shadows.
  static constexpr int MapSize(int textureLimit) {
    if (textureLimit >= kBlobTextureLimit) return 0;
    return textureLimit <= 0 ? kFullMapSize : kFullMapSize >> textureLimit;
  }
};

}  // namespace platform
