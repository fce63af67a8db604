#pragma once

#include <functional>
#include <optional>

#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenEvents.h"

namespace platform {

/// A loaded rewarded video: shown once, over everything; the reward is reported when the
/// video has played to its end, and the player closes it after that (or leaves before).
/// Called on the main thread only.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  virtual void SetEvents(FullScreenEvents events) = 0;
  /// Not yet shown, not destroyed, and nothing else full-screen is up.
  virtual bool CanShowAd() const = 0;
  /// Opens it; `onUserEarnedReward` runs at most once, when the video has played to its
  /// end (never if the player leaves first or it fails to open). It is delivered like the
  /// other events.
  virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
  virtual void Destroy() = 0;
  virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;
};

}  // namespace platform
