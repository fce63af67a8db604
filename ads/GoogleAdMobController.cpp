/*
 * Starts the ad network and passes the game's ad calls on to the slot controllers. `Awake` settles
 * which coordinator is `Instance`; `Start` sets the unit ids and network options and calls
 * `Initialize`, whose successful answer starts the `InitAds` routine. The static `_isInitialized`
 * is shared by all coordinators, so one that starts after a success does not start the network
 * again. Slot pointers are tested before use, so a call for an absent slot does nothing.
 */
#include "ads/GoogleAdMobController.h"

#include "ads/BannerViewController.h"
#include "ads/GoogleUmpController.h"
#include "ads/InterstitialAdController.h"
#include "ads/RectBannerViewController.h"
#include "ads/RewardedAdController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"

using platform::Log;

platform::Ref<GoogleAdMobController> GoogleAdMobController::Instance;
bool GoogleAdMobController::_isInitialized = false;

void GoogleAdMobController::Awake() {
  if (!Instance) {
    Instance = this;
    // No coordinator outlives its run, so an empty Instance means a new run: the network
    // behind this engine has not been initialised yet.
    _isInitialized = false;
  } else if (Instance.get() != this) {
    engine().Destroy(*this);
  }
  // Only an object without a parent is marked to survive scene loads.
  if (!gameObject().transform().parent()) engine().DontDestroyOnLoad(gameObject());
}

void GoogleAdMobController::Start() {
  if (_isInitialized) return;
  // The ids must be in place before `InitAds` runs, since a slot reads `_adUnitId` when it creates
  // or requests its ad.
  if (!testAds) {
    if (bannerViewController) bannerViewController->_adUnitId = smallBannerId;
    if (rectBannerViewController) rectBannerViewController->_adUnitId = rectBannerId;
    if (interstitialAdController) interstitialAdController->_adUnitId = interstitialId;
    if (rewardedAdController) rewardedAdController->_adUnitId = rewardedId;
    Log::SetEnabled(false);
  }
  firebaseInitialized = false;

  platform::AdNetwork& ads = engine().ads();
  // The options are set before `Initialize`, so they are in place before the first ad request.
  ads.SetPauseAppWhileFullScreenOnIos(true);
  ads.SetDeliverEventsOnMainThread(true);
  platform::RequestConfiguration configuration;
  configuration.testDeviceIds = {"SIMULATOR", testDeviceId};
  ads.SetRequestConfiguration(configuration);

  Log::Info("Initialising the ad network.");
  // The answer may come after the coordinator is gone; the `Ref` then tests false, where a plain
  // `this` would dangle.
  platform::Ref<GoogleAdMobController> self(this);
  ads.Initialize([self](std::optional<platform::InitializationStatus> status) {
    if (!self) return;
    if (!status) {
      Log::Error("The ad network failed to initialise.");
      return;
    }
    for (const auto& [name, adapter] : status->adapters) {
      Log::Info("Adapter " + name + " is " + platform::AdapterStateName(adapter.state));
    }
    self->StartRoutine(self->InitAds());
    Log::Info("The ad network is initialised.");
    // Set only on success, so after a failed answer `IsInitialized` stays false.
    _isInitialized = true;
  });
}

// With `waitTime` at 0.5 the steps fall at about 0 s for consent, 0.5 s for the banner, 1 s for
// the rectangle, 1.5 s for the interstitial, 2 s for the rewarded ad and 2.5 s for `InitFirebase`.
// The loads follow these pauses, not the consent answer, which arrives by callback.
platform::Routine GoogleAdMobController::InitAds() {
  if (umpConsentController) umpConsentController->UpdateConsentInformation();
  co_await waitTime;
  if (bannerViewController) bannerViewController->LoadAd();
  co_await waitTime;
  if (rectBannerViewController) rectBannerViewController->LoadAd();
  co_await waitTime;
  if (interstitialAdController) interstitialAdController->LoadAd();
  co_await waitTime;
  if (rewardedAdController) rewardedAdController->LoadAd();
  co_await waitTime;
  InitFirebase();
}

void GoogleAdMobController::InitFirebase() {}

void GoogleAdMobController::ShowAdmobBanner() {
  if (bannerViewController) bannerViewController->ShowAd(platform::AdPosition::Top);
}

// Moves the same banner that `ShowAdmobBanner` puts at the top; there is no second one.
void GoogleAdMobController::ShowTopRightBannerAd() {
  if (bannerViewController) bannerViewController->ShowAd(platform::AdPosition::TopRight);
}

void GoogleAdMobController::HideAdmobBanner() {
  if (bannerViewController) bannerViewController->HideAd();
}

void GoogleAdMobController::ShowRectBannerAd() {
  if (rectBannerViewController) rectBannerViewController->ShowAd();
}

void GoogleAdMobController::HideRectBannerAd() {
  if (rectBannerViewController) rectBannerViewController->HideAd();
}

void GoogleAdMobController::ShowInterstitialAd(std::function<void()> onClosed) {
  if (interstitialAdController) interstitialAdController->ShowAd(std::move(onClosed));
}

void GoogleAdMobController::ShowRewardedAd(std::function<void()> onRewarded) {
  if (rewardedAdController) rewardedAdController->ShowAd(std::move(onRewarded));
}

// At a count of 2 the gate is shut; at 3 it opens if an interstitial is ready. The counter is only
// read here, not reset.
bool GoogleAdMobController::CanShowInerAdActivityCounter() const {
  return interstitialAdController && interstitialAdController->IsInterLoaded() && activityCounter > 2;
}

void GoogleAdMobController::LogEvent(const std::string& v) {
  if (firebaseInitialized) Log::Info(v);
}

void GoogleAdMobController::OpenAdInspector() {
  Log::Info("Opening ad Inspector.");
  // The callback captures nothing, so it does not depend on the coordinator still being there.
  engine().ads().OpenAdInspector([](std::optional<platform::AdError> error) {
    if (error) {
      Log::Error("Ad Inspector failed to open with error: " + error->ToString());
    } else {
      Log::Info("Ad Inspector opened successfully.");
    }
  });
}
