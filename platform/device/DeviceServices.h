#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

/// What the game asks of the device and the operating system: memory size, texture
/// quality, frame rate, screen sleep, its own identifier, opening links, quitting.
///
/// The settings are engine-wide and last for the run; the desktop runner and the drawing
/// backend read them back (the frame pacer the target frame rate, the texture loader the
/// texture limit). Main thread only.
class DeviceServices {
 public:
  /// Sleep timeout: the screen never dims while the game runs.
  static constexpr int kNeverSleep = -1;
  /// Sleep timeout: whatever the device's own setting says.
  static constexpr int kSystemSleepSetting = -2;
  /// Target frame rate: no target, as fast as the display allows.
  static constexpr int kNoFrameRateTarget = -1;
  /// Texture limit: 0 full resolution, 1 half, 2 quarter.
  static constexpr int kMaxTextureLimit = 2;
  /// The game's own identifier (its package name in the app store).
  static constexpr std::string_view kGameIdentifier = "com.quellstone.carparking";

  DeviceServices() = default;
  DeviceServices(const DeviceServices&) = delete;
  DeviceServices& operator=(const DeviceServices&) = delete;
  virtual ~DeviceServices() = default;

  /// Physical memory of the device (MB).
  virtual int systemMemorySize() const = 0;

  /// Top mipmap levels skipped for every texture: 0 full resolution, 1 half, 2 quarter.
  /// Values outside 0..2 are clamped with a log line.
  virtual int globalTextureLimit() const = 0;
  virtual void SetGlobalTextureLimit(int limit) = 0;
  /// Frames per second the engine aims for; 0 or less means `kNoFrameRateTarget`.
  virtual int targetFrameRate() const = 0;
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  /// Seconds without a touch before the screen sleeps, or `kNeverSleep` or
  /// `kSystemSleepSetting`; other negative values are refused with a log line.
  virtual int sleepTimeout() const = 0;
  virtual void SetSleepTimeout(int seconds) = 0;

  virtual std::string applicationIdentifier() const = 0;

  /// Hands a link to the system's browser or app store. Only links `UrlPolicy` allows go
  /// out; others are refused with a log line. False when refused or when the system
  /// opener could not be started.
  [[nodiscard]] virtual bool OpenURL(std::string_view url) = 0;
  /// Asks the application to end after the current frame.
  virtual void Quit() = 0;

  /// What `Quit` calls besides raising its own flag; the runner points it at the engine's
  /// `RequestQuit`.
  void SetQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

 protected:
  void CallQuitHandler() const {
    if (quitHandler_) quitHandler_();
  }
  /// The shared rules of the three settings, each logging what it corrects.
  static int CheckedTextureLimit(int limit);
  static int CheckedFrameRate(int framesPerSecond);
  /// Returns false (after a log line) for a value that must be ignored.
  static bool IsValidSleepTimeout(int seconds);

 private:
  std::function<void()> quitHandler_;
};

}  // namespace platform
