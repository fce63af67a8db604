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

/// Brings the ad coordinator up the way the boot scene does: its object is made from the
/// shipped ad settings and activated, and it keeps itself across scene loads. A run that
/// starts past the boot scene calls this before its first scene loads.
void BringUpAds(platform::Engine& engine);
