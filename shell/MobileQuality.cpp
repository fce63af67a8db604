#include "shell/MobileQuality.h"

#include "platform/Engine.h"
#include "platform/device/DeviceServices.h"

void MobileQuality::Start() { PerformanceTunner(); }

void MobileQuality::PerformanceTunner() {
  platform::DeviceServices& device = engine().device();
  device.SetSleepTimeout(platform::DeviceServices::kNeverSleep);
  device.SetTargetFrameRate(kTargetFrameRate);
  if (const std::optional<int> limit = TextureLimitFor(device.systemMemorySize())) {
    device.SetGlobalTextureLimit(*limit);
  }
}

std::optional<int> MobileQuality::TextureLimitFor(int memoryMB) {
  // A device reporting exactly 1000 MB is almost always a "1 GB" phone whose usable
  // memory sits just under it, so it gets the quarter-size textures of the small class.
  if (memoryMB <= kSmallMemoryMB) return 2;
  if (memoryMB <= kMediumMemoryMB) return 1;
  return std::nullopt;
}
