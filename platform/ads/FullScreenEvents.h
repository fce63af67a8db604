#pragma once

#include <functional>

#include "platform/ads/AdTypes.h"

namespace platform {

/// What a full-screen ad (an interstitial or a rewarded video) reports. Every handler may
/// be empty. They run on the network's worker thread until the network is told to deliver
/// events on the main thread; from then on in the frame's ad step.
struct FullScreenEvents {
  std::function<void(const AdValue&)> paid;
  std::function<void()> impressionRecorded;
  std::function<void()> clicked;
  std::function<void()> fullScreenOpened;
  std::function<void()> fullScreenClosed;
  std::function<void(const AdError&)> fullScreenFailedToOpen;
};

}  // namespace platform
