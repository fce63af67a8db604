#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DeviceServices.h"

namespace platform {

/// The device of tests and headless runs: keeps the settings, opens nothing, and writes
/// down every call that sets, opens or quits, so tests can check what the game asked
/// for. Reads are not written down. The memory size is whatever the test sets.
class HeadlessDeviceServices final : public DeviceServices {
 public:
  HeadlessDeviceServices() = default;

  int systemMemorySize() const override { return memoryMB_; }
  /// For tests: the memory the device reports (MB).
  void SetSystemMemorySize(int megabytes) { memoryMB_ = megabytes; }

  int globalTextureLimit() const override { return textureLimit_; }
  void SetGlobalTextureLimit(int limit) override;
  int targetFrameRate() const override { return frameRate_; }
  void SetTargetFrameRate(int framesPerSecond) override;
  int sleepTimeout() const override { return sleepTimeout_; }
  void SetSleepTimeout(int seconds) override;
  std::string applicationIdentifier() const override { return std::string(kGameIdentifier); }

  /// Applies the link policy; an allowed link is kept in `openedUrls` and reported opened.
  [[nodiscard]] bool OpenURL(std::string_view url) override;
  void Quit() override;

  /// The calls in order, as written: "SetTargetFrameRate(60)", "OpenURL(https://...)",
  /// "Quit()". Arguments appear as passed, before any correction.
  const std::vector<std::string>& calls() const { return calls_; }
  /// The links that passed the policy, in order.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  bool quitRequested() const { return quitRequested_; }

  static constexpr int kDefaultMemoryMB = 4096;

 private:
  int memoryMB_ = kDefaultMemoryMB;
  int textureLimit_ = 0;
  int frameRate_ = kNoFrameRateTarget;
  int sleepTimeout_ = kSystemSleepSetting;
  bool quitRequested_ = false;
  std::vector<std::string> calls_;
  std::vector<std::string> openedUrls_;
};

}  // namespace platform
