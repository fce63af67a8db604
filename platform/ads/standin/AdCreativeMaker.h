#pragma once

#include <cstdint>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdTypes.h"

namespace platform {

/// Plain generated creatives of made-up advertisers, and what each showing earns, picked
/// by the served ad's number so a run shows the same ads every time.
class AdCreativeMaker {
 public:
  static AdCreative Make(std::uint64_t servedNumber);
  static AdValue ValueOf(std::uint64_t servedNumber);
};

}  // namespace platform
