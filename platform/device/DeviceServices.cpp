/*
 * Holds the rules the device classes apply before storing a setting. A texture limit or frame rate
 * is replaced by a usable value, while a bad sleep timeout is refused and the old one stays.
 */
#include "platform/device/DeviceServices.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace platform {

int DeviceServices::CheckedTextureLimit(int limit) {
  // 5 becomes 2 and -1 becomes 0.
  const int clamped = std::clamp(limit, 0, kMaxTextureLimit);
  if (clamped != limit) {
    Log::Warning("[Device] texture limit " + std::to_string(limit) + " is outside 0.." +
                 std::to_string(kMaxTextureLimit) + "; using " + std::to_string(clamped));
  }
  return clamped;
}

int DeviceServices::CheckedFrameRate(int framesPerSecond) {
  return framesPerSecond > 0 ? framesPerSecond : kNoFrameRateTarget;
}

bool DeviceServices::IsValidSleepTimeout(int seconds) {
  // The two named settings are negative themselves (-1 and -2), so the first refused value is -3.
  if (seconds >= 0 || seconds == kNeverSleep || seconds == kSystemSleepSetting) return true;
  Log::Warning("[Device] sleep timeout " + std::to_string(seconds) +
               " ignored; use seconds, kNeverSleep or kSystemSleepSetting");
  return false;
}

}  // namespace platform
