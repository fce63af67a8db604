/*
 * Keeps one rewarded video ready through a load, show, close and reload cycle. LoadAd empties the
 * slot and asks the network; the answer arrives in a callback that fills the slot and attaches the
 * event handlers. ShowAd passes the reward on to its caller, and the close event calls LoadAd
 * again. The callbacks hold a Ref and test it first, since they can run after the component is
 * gone.
 */
#include "ads/RewardedAdController.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"
#include "platform/data/NumberText.h"

using platform::Log;

namespace {
std::string ResponseText(const platform::RewardedAd& ad) {
  const auto info = ad.GetResponseInfo();
  return info ? info->ToString() : "null";
}
}  // namespace

void RewardedAdController::LoadAd() {
  // The old ad goes before the request, so IsRewardedLoaded is false until the new one arrives,
  // and stays false if the load fails, as nothing here retries.
  if (_rewardedAd) DestroyAd();
  Log::Info("Loading rewarded ad.");
  const platform::AdRequest request;
  // A result that comes after the slot is gone is dropped.
  platform::Ref<RewardedAdController> self(this);
  engine().ads().LoadRewarded(
      _adUnitId, request, [self](std::shared_ptr<platform::RewardedAd> ad, std::optional<platform::AdError> error) {
        if (!self) {
          // No slot is left to hold this ad, so it is destroyed here.
          if (ad) ad->Destroy();
          return;
        }
        if (error) {
          Log::Error("Rewarded ad failed to load an ad with error : " + error->ToString());
          return;
        }
        if (!ad) {
          Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
          return;
        }
        Log::Info("Rewarded ad loaded with response : " + ResponseText(*ad));
        self->_rewardedAd = ad;
        self->RegisterEventHandlers(ad);
      });
}

void RewardedAdController::ShowAd(std::function<void()> rewardGrantedCallBack) {
  // This check also guards the dereference below: with an empty slot it is false.
  if (!IsRewardedLoaded()) {
    Log::Error("Rewarded ad is not ready yet.");
    return;
  }
  Log::Info("Showing rewarded ad.");
  // Bound to this showing alone, and spent by its first reward: a network that reported
  // the reward twice still grants once.
  auto pending = std::make_shared<std::function<void()>>(std::move(rewardGrantedCallBack));
  platform::Ref<RewardedAdController> self(this);
  _rewardedAd->Show([self, pending](const platform::Reward& reward) {
    if (!self || !*pending) return;
    // The callback is moved out and the shared copy cleared before it runs, so a reward reported
    // again, even from inside the callback, finds it empty and returns. An empty callback ends at
    // the same test.
    std::function<void()> grant = std::move(*pending);
    *pending = nullptr;
    grant();
    Log::Info("Rewarded ad granted a reward: " + platform::NumberText(reward.amount) + " " + reward.type);
  });
}

bool RewardedAdController::IsRewardedLoaded() const { return _rewardedAd && _rewardedAd->CanShowAd(); }

void RewardedAdController::DestroyAd() {
  if (!_rewardedAd) return;
  Log::Info("Destroying rewarded ad.");
  _rewardedAd->Destroy();
  _rewardedAd.reset();
}

void RewardedAdController::LogResponseInfo() {
  if (_rewardedAd) Log::Info(ResponseText(*_rewardedAd));
}

void RewardedAdController::RegisterEventHandlers(const std::shared_ptr<platform::RewardedAd>& ad) {
  platform::Ref<RewardedAdController> self(this);
  platform::FullScreenEvents events;
  events.paid = [self](const platform::AdValue& value) {
    if (self) Log::Info("Rewarded ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
  };
  events.impressionRecorded = [self] {
    if (self) Log::Info("Rewarded ad recorded an impression.");
  };
  events.clicked = [self] {
    if (self) Log::Info("Rewarded ad was clicked.");
  };
  events.fullScreenOpened = [self] {
    if (self) Log::Info("Rewarded ad full screen content opened.");
  };
  events.fullScreenClosed = [self] {
    if (!self) return;
    // The shown ad is still in the slot, so LoadAd destroys it before requesting the next.
    self->LoadAd();
    Log::Info("Rewarded ad full screen content closed.");
  };
  events.fullScreenFailedToOpen = [self](const platform::AdError& error) {
    if (self) Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
  };
  ad->SetEvents(std::move(events));
}

void RewardedAdController::OnDestroy() { DestroyAd(); }
