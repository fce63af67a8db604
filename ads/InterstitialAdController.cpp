/*
 * Takes one interstitial at a time through load, show, close and the next load. The callback of
 * `LoadAd` stores the ad and attaches its handlers; `ShowAd` saves the caller's callback, which
 * the close handler runs before it requests another ad. From the start of a load until an ad
 * arrives the slot is empty and `IsInterLoaded` is false. Callbacks hold a `Ref` to the slot,
 * since the network may answer after it is gone.
 */
#include "ads/InterstitialAdController.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"

using platform::Log;

namespace {
std::string ResponseText(const platform::InterstitialAd& ad) {
  const auto info = ad.GetResponseInfo();
  return info ? info->ToString() : "null";
}
}  // namespace

void InterstitialAdController::LoadAd() {
  if (_interstitialAd) DestroyAd();
  Log::Info("Loading interstitial ad.");
  const platform::AdRequest request;
  // A result that comes after the slot is gone is dropped.
  platform::Ref<InterstitialAdController> self(this);
  engine().ads().LoadInterstitial(
      _adUnitId, request, [self](std::shared_ptr<platform::InterstitialAd> ad, std::optional<platform::AdError> error) {
        if (!self) {
          // No slot is left to own this ad, so it is destroyed here instead of in `DestroyAd`.
          if (ad) ad->Destroy();
          return;
        }
        if (error) {
          Log::Error("Interstitial ad failed to load an ad with error : " + error->ToString());
          return;
        }
        if (!ad) {
          Log::Error("Unexpected error: Interstitial load event fired with null ad and null error.");
          return;
        }
        Log::Info("Interstitial ad loaded with response : " + ResponseText(*ad));
        self->_interstitialAd = ad;
        self->RegisterEventHandlers(ad);
      });
}

// The check comes before the callback is stored, so a refused call leaves the earlier
// `handleInterstialClosed` in place and its own `onClosed` never runs.
void InterstitialAdController::ShowAd(std::function<void()> onClosed) {
  if (!IsInterLoaded()) {
    Log::Error("Interstitial ad is not ready yet.");
    return;
  }
  handleInterstialClosed = std::move(onClosed);
  Log::Info("Showing interstitial ad.");
  _interstitialAd->Show();
}

// The null test comes first, so `CanShowAd` is called only on a held ad.
bool InterstitialAdController::IsInterLoaded() const { return _interstitialAd && _interstitialAd->CanShowAd(); }

void InterstitialAdController::DestroyAd() {
  if (!_interstitialAd) return;
  Log::Info("Destroying interstitial ad.");
  _interstitialAd->Destroy();
  _interstitialAd.reset();
}

void InterstitialAdController::LogResponseInfo() {
  if (_interstitialAd) Log::Info(ResponseText(*_interstitialAd));
}

// The handlers capture the slot but not `ad`: a shared pointer to the ad inside its own handlers
// would keep it alive.
void InterstitialAdController::RegisterEventHandlers(const std::shared_ptr<platform::InterstitialAd>& ad) {
  platform::Ref<InterstitialAdController> self(this);
  platform::FullScreenEvents events;
  events.paid = [self](const platform::AdValue& value) {
    if (self) Log::Info("Interstitial ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
  };
  events.impressionRecorded = [self] {
    if (self) Log::Info("Interstitial ad recorded an impression.");
  };
  events.clicked = [self] {
    if (self) Log::Info("Interstitial ad was clicked.");
  };
  events.fullScreenOpened = [self] {
    if (self) Log::Info("Interstitial ad full screen content opened.");
  };
  events.fullScreenClosed = [self] {
    if (!self) return;
    // A copy: the callback may show the next interstitial, which replaces the field.
    if (std::function<void()> closed = self->handleInterstialClosed) closed();
    // Tested again because the callback may have removed the slot.
    if (!self) return;
    // Runs after the callback; it destroys whatever ad is still held and requests the next.
    self->LoadAd();
    Log::Info("Interstitial ad full screen content closed.");
  };
  events.fullScreenFailedToOpen = [self](const platform::AdError& error) {
    if (self) Log::Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
  };
  ad->SetEvents(std::move(events));
}

void InterstitialAdController::OnDestroy() { DestroyAd(); }
