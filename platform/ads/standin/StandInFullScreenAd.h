#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads/AdOutcome.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenEvents.h"
#include "platform/ads/FullScreenShow.h"

namespace platform {

class StandInAdCore;

/// What an interstitial and a rewarded video of the stand-in network have in common: shown
/// once over everything through the screen, with its events; the reward at most once, and
/// never after the viewer has left.
class StandInFullScreenAd : public std::enable_shared_from_this<StandInFullScreenAd> {
 public:
  StandInFullScreenAd(std::shared_ptr<StandInAdCore> core, FullScreenShow::Kind kind, std::string adUnitId,
                      AdOutcome outcome, std::uint64_t servedNumber);

  void SetEvents(FullScreenEvents events);
  bool CanShowAd() const;
  /// `onReward` is empty for an interstitial.
  void Show(std::function<void(const Reward&)> onReward);
  void Destroy();
  std::optional<ResponseInfo> GetResponseInfo() const;

  /// What a watched video grants.
  static Reward RewardOf() { return {10, "coins"}; }

 private:
  AdFormat format() const;
  void Emit(std::function<void(const FullScreenEvents&)> call);
  void FailToOpen(const AdError& error);
  void Opened();
  void RewardEarned(std::function<void(const Reward&)> onReward);
  void Closed();

  std::shared_ptr<StandInAdCore> core_;
  const FullScreenShow::Kind kind_;
  const std::string adUnitId_;
  const AdOutcome outcome_;
  const std::uint64_t servedNumber_;

  mutable std::mutex mutex_;  // the worker reads the handlers while the game replaces them
  FullScreenEvents events_;
  bool used_ = false;
  bool destroyed_ = false;
  bool rewarded_ = false;
  bool closed_ = false;
};

}  // namespace platform
