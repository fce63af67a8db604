#include "ads/GoogleAdMobController.h"

#include "ads/BannerViewController.h"
#include "ads/InterstitialAdController.h"
#include "ads/RectBannerViewController.h"
#include "ads/RewardedAdController.h"
#include "platform/Engine.h"
#include "platform/Log.h"

platform::Ref<GoogleAdMobController> GoogleAdMobController::Instance;

void GoogleAdMobController::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance.get() != this) {
    engine().Destroy(*this);
  }
  if (!gameObject().transform().parent()) engine().DontDestroyOnLoad(gameObject());
}

void GoogleAdMobController::ShowAdmobBanner() {
  if (bannerViewController) bannerViewController->ShowAd(BannerPosition::Top);
}

void GoogleAdMobController::ShowTopRightBannerAd() {
  if (bannerViewController) bannerViewController->ShowAd(BannerPosition::TopRight);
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

bool GoogleAdMobController::CanShowInerAdActivityCounter() const {
  return interstitialAdController && interstitialAdController->IsInterLoaded() && activityCounter > 2;
}

void GoogleAdMobController::LogEvent(const std::string& v) {
  if (firebaseInitialized) platform::Log::Info(v);
}
