#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdViewer.h"

namespace platform {

/// How often one format of the stand-in network goes wrong (each a chance, 0 to 1, drawn
/// per request in request order from the seeded random numbers).
struct AdFormatOdds {
  double fillRate = 1;        ///< a load that does not fail is filled with this chance
  double loadErrorRate = 0;   ///< a load fails with a network error
  double failToOpenRate = 0;  ///< a loaded ad fails to open when shown
};

/// The stand-in network's behaviour for one run.
///
/// Modes for `parking --ads MODE`:
/// - "fill" (the default): initialisation succeeds and every ad fills after `latencySeconds`;
/// - "none": initialisation succeeds and nothing fills;
/// - "fail-init": initialisation reports no status;
/// - "flaky": seeded random failures of every kind: initialisation fails 1 time in 10;
///   each load fails with a network error 1 in 10 and goes unfilled 1 in 4 of the rest; a
///   loaded interstitial or video fails to open 1 in 8; the viewer leaves a video before
///   its reward 1 in 4; latency 0.2 to 1.5 s.
struct AdNetworkSettings {
  std::string mode = "fill";
  /// From a request to its result, and from initialising to ready (seconds of real time).
  double latencySeconds = 0.4;
  /// Up to this much more latency, drawn per request (seconds of real time).
  double latencyJitterSeconds = 0;
  /// Initialisation reports no status (nothing is ready for the rest of the run).
  bool initFails = false;
  /// Initialisation fails with this chance (0 to 1), drawn once from the seeded numbers.
  double initFailRate = 0;
  AdFormatOdds banner;
  AdFormatOdds interstitial;
  AdFormatOdds rewarded;
  /// The simulated viewer leaves a rewarded video before its reward (chance 0 to 1).
  double leaveBeforeRewardRate = 0;
  /// A rewarded video's length (seconds of real time).
  double rewardedVideoSeconds = 5;
  /// An interstitial's close button shows after this long (seconds of real time).
  double interstitialCloseAfterSeconds = 1;
  std::uint64_t seed = 0xad5eedULL;
  /// Where the consent answer is kept across runs (the network's own file, not the game's
  /// save); empty: kept in memory for this run only.
  std::filesystem::path consentFile;
  /// Who answers the overlays (a simulated viewer in scripted runs).
  AdViewer viewer;

  /// The settings of a named mode, or none for an unknown name.
  static std::optional<AdNetworkSettings> ForMode(std::string_view mode);
  /// "fill, none, fail-init, flaky".
  static const char* ModeNames();
};

}  // namespace platform
