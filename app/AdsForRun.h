#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class AdNetwork;
class Engine;
}  // namespace platform

/// How the ad network behaves in one run of the game.
struct AdsForRun {
  /// "fill", "none", "fail-init" or "flaky" (see `platform::AdNetworkSettings::ForMode`).
  std::string mode = "fill";
  /// A scripted run has nobody at the screen: a simulated viewer closes each ad as soon as
  /// it may and answers the consent form. The player's own game leaves that to the player.
  bool simulatedViewer = true;
  /// The network's own random numbers (a replay uses its recording's seed).
  std::uint64_t seed = 0xad5eedULL;
  /// Where the network keeps the player's consent answer; empty: in memory for this run.
  std::filesystem::path consentFile;

  /// The stand-in network for these settings (an unknown mode plays as "fill").
  std::unique_ptr<platform::AdNetwork> MakeNetwork() const;
};

/// The file beside the save where the network keeps the consent answer (never in the save).
std::filesystem::path ConsentFileBeside(const std::filesystem::path& saveFile);

/// Where a run stood when its first scene was asked for, after the ads' start-up.
struct RunStart {
  long long frames = 0;  ///< frames run before
  long long steps = 0;   ///< physics steps taken before
};

/// A run that starts past the boot scene does what the boot scene does first, in frames of
/// 1/60 s: brings the ads up, waits 6 s, applies the device settings (`MobileQuality`),
/// waits 2 s. The network has then started, the consent form has been dealt with and the
/// first ads are in before the scene comes. Recordings count their frames from here. No
/// window shows these frames, so they go undrawn; the engine's renderer is the same after.
RunStart BringUpAdsAsTheBootSceneDoes(platform::Engine& engine);
inline constexpr int kBootAdsFrames = 6 * 60;  ///< the boot scene's wait before the device settings
inline constexpr int kBootFrames = 8 * 60;     ///< the boot scene's 6 + 2 s
