#pragma once

#include <memory>

#include "platform/ads/RewardedAd.h"
#include "platform/ads/standin/StandInFullScreenAd.h"

namespace platform {

/// A rewarded video of the stand-in network: a countdown, the reward at its end, then a
/// close button.
class StandInRewardedAd : public RewardedAd {
 public:
  explicit StandInRewardedAd(std::shared_ptr<StandInFullScreenAd> ad) : ad_(std::move(ad)) {}

  void SetEvents(FullScreenEvents events) override { ad_->SetEvents(std::move(events)); }
  bool CanShowAd() const override { return ad_->CanShowAd(); }
  void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
    ad_->Show(std::move(onUserEarnedReward));
  }
  void Destroy() override { ad_->Destroy(); }
  std::optional<ResponseInfo> GetResponseInfo() const override { return ad_->GetResponseInfo(); }

 private:
  std::shared_ptr<StandInFullScreenAd> ad_;
};

}  // namespace platform
