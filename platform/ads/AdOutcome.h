#pragma once

namespace platform {

/// What happens to one request of the stand-in network.
enum class AdOutcome {
  Fill,               ///< the ad loads (and later opens and plays normally)
  NoFill,             ///< the load fails with "no fill"
  LoadError,          ///< the load fails with a network error
  FailToOpen,         ///< the ad loads but fails to open when shown
  LeaveBeforeReward,  ///< rewarded: the ad loads, and the viewer leaves before the reward
};

}  // namespace platform
