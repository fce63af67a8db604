/*
 * Assembles the ad object while it is inactive, so its components are attached and the
 * coordinator's fields are filled before activation starts them. The coordinator is added last
 * because it is then pointed at the controllers made above it. Its `Start` reads the settings
 * copied here, and its show and hide calls go through the pointers set here.
 */
#include "ads/AdCoordinatorObject.h"

#include "ads/AdInspectorKey.h"
#include "ads/BannerViewController.h"
#include "ads/GoogleAdMobController.h"
#include "ads/GoogleUmpController.h"
#include "ads/InterstitialAdController.h"
#include "ads/RectBannerViewController.h"
#include "ads/RewardedAdController.h"
#include "ads/TestAds.h"
#include "platform/Engine.h"

platform::GameObject& CreateAdCoordinatorObject(platform::Engine& engine, const AdSettings& settings) {
  platform::GameObject& object = engine.CreateObject("GoogleAdMobController");
  // Dormant until activated: nothing is created or started before then.
  object.SetActive(false);
  // The consent controller comes first: its creation sets the network's options before
  // the coordinator's start-up asks for anything.
  auto& consent = object.AddComponent<GoogleUmpController>(settings.testDeviceId);
  auto& banner = object.AddComponent<BannerViewController>();
  auto& rect = object.AddComponent<RectBannerViewController>();
  auto& interstitial = object.AddComponent<InterstitialAdController>();
  auto& rewarded = object.AddComponent<RewardedAdController>();
  object.AddComponent<TestAds>();
  object.AddComponent<AdInspectorKey>();

  auto& coordinator = object.AddComponent<GoogleAdMobController>();
  // The unit ids are copied in test mode too; the coordinator hands them to the slots only when
  // `testAds` is false.
  coordinator.smallBannerId = settings.smallBannerId;
  coordinator.rectBannerId = settings.rectBannerId;
  coordinator.interstitialId = settings.interstitialId;
  coordinator.rewardedId = settings.rewardedId;
  coordinator.testAds = settings.testAds;
  coordinator.bannerViewController = &banner;
  coordinator.rectBannerViewController = &rect;
  coordinator.interstitialAdController = &interstitial;
  coordinator.rewardedAdController = &rewarded;
  coordinator.umpConsentController = &consent;
  // The same id went to the consent controller, so ad requests and consent checks name one test
  // device.
  coordinator.testDeviceId = settings.testDeviceId;
  return object;
}
