#include "ads/RewardedAdController.h"

#include "platform/Log.h"

// Without an ad network behind the slot nothing ever loads, so a show request only logs.

void RewardedAdController::LoadAd() {}

void RewardedAdController::ShowAd(std::function<void()>) { platform::Log::Error("Rewarded ad is not ready yet."); }

void RewardedAdController::DestroyAd() {}
