#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DeviceServices.h"

namespace platform {

/// How the desktop device is set up.
struct DesktopDeviceOptions {
  /// Called by `Quit`; the runner passes the engine's `RequestQuit`.
  std::function<void()> onQuit;
  std::string applicationIdentifier{DeviceServices::kGameIdentifier};
  /// The program links are handed to, found on PATH.
  std::string urlOpener = "xdg-open";
};

/// The device on a Linux desktop.
///
/// Memory comes from the system (sysconf, else /proc/meminfo). Links that pass the
/// policy go to `xdg-open` as a single argument of a new process (posix_spawnp, no
/// shell), which is not waited for: whether a browser then shows the page is the
/// desktop's business. Finished openers are collected on the next `OpenURL` and when
/// the device goes. The three settings are kept for the runner and the drawing backend
/// to read; the screen saver is the windowing backend's to hold off.
class DesktopDeviceServices final : public DeviceServices {
 public:
  explicit DesktopDeviceServices(DesktopDeviceOptions options = {});
  ~DesktopDeviceServices() override;

  int systemMemorySize() const override { return memoryMB_; }
  int globalTextureLimit() const override { return textureLimit_; }
  void SetGlobalTextureLimit(int limit) override { textureLimit_ = CheckedTextureLimit(limit); }
  int targetFrameRate() const override { return frameRate_; }
  void SetTargetFrameRate(int framesPerSecond) override { frameRate_ = CheckedFrameRate(framesPerSecond); }
  int sleepTimeout() const override { return sleepTimeout_; }
  void SetSleepTimeout(int seconds) override {
    if (IsValidSleepTimeout(seconds)) sleepTimeout_ = seconds;
  }
  std::string applicationIdentifier() const override { return applicationIdentifier_; }

  [[nodiscard]] bool OpenURL(std::string_view url) override;
  void Quit() override;
  /// `Quit` was called; the runner ends the loop after this frame.
  bool quitRequested() const { return quitRequested_; }

  /// The machine's physical memory (MB), or 0 when the system will not say.
  static int ReadSystemMemoryMB();

 private:
  void CollectFinishedOpeners();

  std::string applicationIdentifier_;
  std::string urlOpener_;
  int memoryMB_;
  int textureLimit_ = 0;
  int frameRate_ = kNoFrameRateTarget;
  int sleepTimeout_ = kSystemSleepSetting;
  bool quitRequested_ = false;
  std::vector<pid_t> openers_;
};

}  // namespace platform
