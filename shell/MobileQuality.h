#pragma once

#include <optional>

#include "platform/Component.h"

/// Fixes the device settings for the rest of the run when its object is first shown: the
/// screen never sleeps, the game aims at 60 frames a second, and a device with little
/// memory draws its textures at half or quarter size.
class MobileQuality : public platform::Component {
 public:
  /// Applies the settings through the device services.
  void PerformanceTunner();

  static constexpr int kTargetFrameRate = 60;   ///< (frames per second)
  static constexpr int kSmallMemoryMB = 1000;   ///< up to here: quarter-size textures (MB)
  static constexpr int kMediumMemoryMB = 2500;  ///< up to here: half-size textures (MB)

  /// The texture limit for a device with `memoryMB` of memory, or none when it has enough
  /// to keep whatever limit it had. Exactly 1000 MB counts as small memory.
  static std::optional<int> TextureLimitFor(int memoryMB);

 protected:
  void Start() override;
};
