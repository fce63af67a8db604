#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// The coordinator's editor-set values, read from data/ads.json.
struct AdSettings {
  /// Test mode: the slots keep their test units and the log stays on. True on desktop.
  bool testAds = true;
  // Production ad units (used only when `testAds` is false).
  std::string smallBannerId;
  std::string rectBannerId;
  std::string interstitialId;
  std::string rewardedId;
  /// The one test device that gets test ads and the consent debug settings (32 hex digits).
  std::string testDeviceId = "00000000000000000000000000000000";
};

/// The outcome of reading the ad settings file: the settings, or the defaults and the one
/// error line that was logged.
struct [[nodiscard]] AdSettingsLoad {
  AdSettings settings;
  std::string error;  ///< the logged line; empty when the file was good

  bool ok() const { return error.empty(); }
};

/// Reads and checks the ad settings file (data/ads.json): "testAds" (true or false),
/// "testDeviceId" (32 hex digits) and a "production" section with the four unit ids
/// ("smallBannerId", "rectBannerId", "interstitialId", "rewardedId": 1 to 128 letters,
/// digits and "-_./:"). A bad file is logged as one "[Ads]" error line naming the file and
/// the field, and the defaults are used: test ads, so nothing goes to a production unit.
class AdSettingsFile {
 public:
  static constexpr std::string_view kFileName = "ads.json";

  [[nodiscard]] static AdSettingsLoad Load(const std::filesystem::path& file);
  /// Checks settings already in memory; `fileLabel` names them in the error line.
  [[nodiscard]] static AdSettingsLoad Parse(std::string_view text, std::string_view fileLabel);
  /// The shipped settings: ads.json in the game's data folder.
  [[nodiscard]] static AdSettingsLoad LoadShipped();
};
