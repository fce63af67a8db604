#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class BannerViewController;
class RectBannerViewController;
class InterstitialAdController;
class RewardedAdController;

/// The ad coordinator: the one component through which the game reaches advertising.
/// Screens test that `Instance` exists before any ad or analytics call.
class GoogleAdMobController : public platform::Component {
 public:
  static platform::Ref<GoogleAdMobController> Instance;

  std::string smallBannerId;
  std::string rectBannerId;
  std::string interstitialId;
  std::string rewardedId;
  bool testAds = true;
  BannerViewController* bannerViewController = nullptr;
  RectBannerViewController* rectBannerViewController = nullptr;
  InterstitialAdController* interstitialAdController = nullptr;
  RewardedAdController* rewardedAdController = nullptr;
  int activityCounter = 0;

  void ShowAdmobBanner();
  void ShowTopRightBannerAd();
  void HideAdmobBanner();
  void ShowRectBannerAd();
  void HideRectBannerAd();
  void ShowInterstitialAd(std::function<void()> onClosed);
  void ShowRewardedAd(std::function<void()> onRewarded);
  bool CanShowInerAdActivityCounter() const;
  /// The analytics hook; no analytics back end is connected, so nothing is written.
  void LogEvent(const std::string& v);

 protected:
  void Awake() override;

 private:
  bool firebaseInitialized = false;
};
