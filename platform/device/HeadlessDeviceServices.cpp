/*
 * Records each request as text before acting on it, then applies the shared setting rules and the
 * link policy. The call list therefore shows what was asked, the fields what came of it.
 */
#include "platform/device/HeadlessDeviceServices.h"

#include "platform/device/UrlPolicy.h"

namespace platform {

void HeadlessDeviceServices::SetGlobalTextureLimit(int limit) {
  calls_.push_back("SetGlobalTextureLimit(" + std::to_string(limit) + ")");
  // For a limit of 5 the list says 5 while globalTextureLimit() returns 2.
  textureLimit_ = CheckedTextureLimit(limit);
}

void HeadlessDeviceServices::SetTargetFrameRate(int framesPerSecond) {
  calls_.push_back("SetTargetFrameRate(" + std::to_string(framesPerSecond) + ")");
  frameRate_ = CheckedFrameRate(framesPerSecond);
}

void HeadlessDeviceServices::SetSleepTimeout(int seconds) {
  calls_.push_back("SetSleepTimeout(" + std::to_string(seconds) + ")");
  if (IsValidSleepTimeout(seconds)) sleepTimeout_ = seconds;
}

bool HeadlessDeviceServices::OpenURL(std::string_view url) {
  calls_.push_back("OpenURL(" + std::string(url) + ")");
  // A refused link is in calls_ but not in openedUrls_.
  if (!UrlPolicy::Allows(url)) return false;
  openedUrls_.emplace_back(url);
  return true;
}

void HeadlessDeviceServices::Quit() {
  calls_.push_back("Quit()");
  // Raised first, so a handler that reads quitRequested() sees true.
  quitRequested_ = true;
  CallQuitHandler();
}

}  // namespace platform
