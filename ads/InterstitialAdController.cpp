#include "ads/InterstitialAdController.h"

#include "platform/Log.h"

// Without an ad network behind the slot nothing ever loads, so a show request only logs.

void InterstitialAdController::LoadAd() {}

void InterstitialAdController::ShowAd(std::function<void()>) {
  platform::Log::Error("Interstitial ad is not ready yet.");
}

bool InterstitialAdController::IsInterLoaded() const { return false; }

void InterstitialAdController::DestroyAd() {}
