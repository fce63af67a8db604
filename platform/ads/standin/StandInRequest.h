#pragma once

#include <string>

#include "platform/ads/AdOutcome.h"
#include "platform/ads/AdTypes.h"

namespace platform {

/// One ad request the stand-in network received, as its request log keeps it.
struct StandInRequest {
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  AdOutcome outcome = AdOutcome::Fill;
  /// Number of the request in the run, from 0 (the served ad's number when it fills).
  std::uint64_t number = 0;
};

}  // namespace platform
