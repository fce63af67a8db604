/*
 * Maps a mode name to failure chances and delays, starting from the struct's defaults and changing
 * just what the mode needs; matching is exact, and an unknown name yields nullopt.
 */
#include "platform/ads/AdNetworkSettings.h"

namespace platform {

std::optional<AdNetworkSettings> AdNetworkSettings::ForMode(std::string_view mode) {
  AdNetworkSettings settings;
  settings.mode = std::string(mode);
  if (mode == "fill") return settings;
  if (mode == "none") {
    settings.banner.fillRate = 0;
    settings.interstitial.fillRate = 0;
    settings.rewarded.fillRate = 0;
    return settings;
  }
  if (mode == "fail-init") {
    settings.initFails = true;
    return settings;
  }
  if (mode == "flaky") {
    settings.latencySeconds = 0.2;
    settings.latencyJitterSeconds = 1.3;
    settings.initFailRate = 0.1;
    for (AdFormatOdds* odds : {&settings.banner, &settings.interstitial, &settings.rewarded}) {
      odds->loadErrorRate = 0.1;
      // Applies to loads that did not fail: 0.9 x 0.75 = 0.675 of loads bring an ad and 0.225 go
      // unfilled.
      odds->fillRate = 0.75;
    }
    settings.interstitial.failToOpenRate = 0.125;
    settings.rewarded.failToOpenRate = 0.125;
    settings.leaveBeforeRewardRate = 0.25;
    return settings;
  }
  return std::nullopt;
}

const char* AdNetworkSettings::ModeNames() { return "fill, none, fail-init, flaky"; }

}  // namespace platform
