#pragma once

#include <deque>
#include <map>
#include <mutex>

#include "platform/Random.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdOutcome.h"
#include "platform/ads/AdTypes.h"

namespace platform {

/// Decides what happens to each request of the stand-in network: the scripted outcomes of a
/// format first, in the order they were scripted, then the settings' odds, drawn from the
/// seeded random numbers in request order (same seed and requests, same run).
class AdOutcomePicker {
 public:
  explicit AdOutcomePicker(const AdNetworkSettings& settings);

  /// The outcome of the next request of `format` not yet scripted.
  void Script(AdFormat format, AdOutcome outcome);
  std::size_t scriptedLeft(AdFormat format) const;

  AdOutcome Next(AdFormat format);
  bool NextInitFails();
  /// From a request to its result (seconds).
  double NextLatency();

 private:
  const AdFormatOdds& OddsOf(AdFormat format) const;

  mutable std::mutex mutex_;
  AdNetworkSettings settings_;
  Random random_;
  std::map<AdFormat, std::deque<AdOutcome>> scripts_;
};

}  // namespace platform
