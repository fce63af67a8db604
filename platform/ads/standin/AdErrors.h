#pragma once

#include "platform/ads/AdTypes.h"

namespace platform {

/// The stand-in network's errors, each with a code of its own.
struct AdErrors {
  static AdError NetworkError() { return {2, "network error: the request timed out"}; }
  static AdError NoFill() { return {3, "no fill"}; }
  static AdError FailedToOpen() { return {4, "the ad could not open"}; }
  static AdError NoScreen() { return {5, "there is no screen to show on"}; }
  static AdError ScreenCovered() { return {6, "another ad covers the screen"}; }
  static AdError AlreadyShown() { return {7, "the ad has already been shown"}; }
};

}  // namespace platform
