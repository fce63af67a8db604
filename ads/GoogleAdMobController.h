#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class BannerViewController;
class RectBannerViewController;
class InterstitialAdController;
class RewardedAdController;
class GoogleUmpController;

/// The ad coordinator: the one component through which the game reaches advertising.
/// Screens test that `Instance` exists before any ad or analytics call.
///
/// The first coordinator of a run becomes `Instance` and keeps its object (with the slots
/// on it) across scene loads; a later one removes itself. Its start-up initialises the
/// network once per run, then asks for consent and loads the four formats half a second
/// of game time apart.
class GoogleAdMobController : public platform::Component {
 public:
  /// The single coordinator; set by the first one created.
  static platform::Ref<GoogleAdMobController> Instance;

  // Production ad units, given to the slots when `testAds` is false.
  std::string smallBannerId;
  std::string rectBannerId;
  std::string interstitialId;
  std::string rewardedId;
  /// Test mode: the slots keep their test units and the log stays on.
  bool testAds = true;
  platform::Ref<BannerViewController> bannerViewController;
  platform::Ref<RectBannerViewController> rectBannerViewController;
  platform::Ref<InterstitialAdController> interstitialAdController;
  platform::Ref<RewardedAdController> rewardedAdController;
  platform::Ref<GoogleUmpController> umpConsentController;
  /// Screen activations since the menu's last gated interstitial (see `ActivityCounter`).
  int activityCounter = 0;
  /// The test device (32 hex digits) that gets test ads, beside "SIMULATOR".
  std::string testDeviceId;

  void ShowAdmobBanner();
  void ShowTopRightBannerAd();
  void HideAdmobBanner();
  void ShowRectBannerAd();
  void HideRectBannerAd();
  /// `onClosed` runs once the player closes the interstitial; never when none is ready.
  void ShowInterstitialAd(std::function<void()> onClosed);
  /// `onRewarded` runs once the reward is earned; never when no video is ready.
  void ShowRewardedAd(std::function<void()> onRewarded);
  /// The menu's interstitial gate: one is loaded and showable, and the counter is above 2.
  bool CanShowInerAdActivityCounter() const;
  /// The analytics hook; no analytics back end is connected, so nothing is written.
  void LogEvent(const std::string& v);
  void OpenAdInspector();
  /// Consent, then the four loads, each after `waitTime`.
  platform::Routine InitAds();
  /// Where an analytics back end would start; there is none.
  void InitFirebase();

  /// The network reported a successful initialisation in this run.
  static bool IsInitialized() { return _isInitialized; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  static bool _isInitialized;

  bool firebaseInitialized = false;
  /// The pause between the start-up steps (seconds of game time).
  platform::WaitForSeconds waitTime{0.5};
};
