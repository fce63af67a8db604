#pragma once

#include <memory>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/standin/StandInFullScreenAd.h"

namespace platform {

/// An interstitial of the stand-in network: a full-screen creative with a close button.
class StandInInterstitialAd : public InterstitialAd {
 public:
  explicit StandInInterstitialAd(std::shared_ptr<StandInFullScreenAd> ad) : ad_(std::move(ad)) {}

  void SetEvents(FullScreenEvents events) override { ad_->SetEvents(std::move(events)); }
  bool CanShowAd() const override { return ad_->CanShowAd(); }
  void Show() override { ad_->Show({}); }
  void Destroy() override { ad_->Destroy(); }
  std::optional<ResponseInfo> GetResponseInfo() const override { return ad_->GetResponseInfo(); }

 private:
  std::shared_ptr<StandInFullScreenAd> ad_;
};

}  // namespace platform
