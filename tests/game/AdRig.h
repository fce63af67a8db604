#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ads/AdCoordinatorObject.h"
#include "ads/AdSettings.h"
#include "ads/BannerViewController.h"
#include "ads/GoogleAdMobController.h"
#include "ads/InterstitialAdController.h"
#include "ads/RectBannerViewController.h"
#include "ads/RewardedAdController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/overlays/AdOverlays.h"
#include "platform/ads/standin/StandInAdNetwork.h"
#include "platform/testing/TestWorld.h"

/// The game's real ad layer in a test world: the stand-in network with scripted outcomes
/// and no simulated viewer (the test presses the overlays' buttons as a player does), its
/// overlays on the world's screen, and the coordinator object built as the boot scene
/// builds it.
///
/// Usage: put `AdRig::Network()` into the world's config, make the world, then make the
/// rig over it. Each video lasts `kVideoSeconds` and each interstitial offers its close
/// after `kCloseAfterSeconds`, both in real time.
class AdRig {
 public:
  static constexpr double kLatencySeconds = 0.1;
  static constexpr double kVideoSeconds = 1;
  static constexpr double kCloseAfterSeconds = 0.5;
  /// From the initialisation callback to the end of the staggered start-up (game time).
  static constexpr double kStartUpSeconds = 2.5;

  static platform::AdNetworkSettings Settings() {
    platform::AdNetworkSettings settings;
    settings.latencySeconds = kLatencySeconds;
    settings.rewardedVideoSeconds = kVideoSeconds;
    settings.interstitialCloseAfterSeconds = kCloseAfterSeconds;
    return settings;
  }
  static std::unique_ptr<platform::StandInAdNetwork> Network(platform::AdNetworkSettings settings = Settings()) {
    return std::make_unique<platform::StandInAdNetwork>(std::move(settings));
  }

  /// Puts the overlays up and, with `withCoordinator`, builds the coordinator object, left
  /// dormant unless `startUp`: then it is activated and its start-up runs to its end.
  explicit AdRig(platform::TestWorld& world, bool withCoordinator = true, bool startUp = true,
                 AdSettings settings = TestSettings())
      : world_(world), network(dynamic_cast<platform::StandInAdNetwork&>(world.engine().ads())) {
    network.SetPresenter(std::make_unique<platform::AdOverlays>(world.engine()));
    if (!withCoordinator) return;
    object = &CreateAdCoordinatorObject(world.engine(), settings);
    coordinator = object->GetComponent<GoogleAdMobController>();
    if (startUp) StartUp();
  }
  AdRig(const AdRig&) = delete;
  AdRig& operator=(const AdRig&) = delete;

  /// The shipped settings (test ads, the made-up production units and test device).
  static AdSettings TestSettings() {
    const AdSettingsLoad load = AdSettingsFile::LoadShipped();
    if (!load.ok()) throw std::runtime_error(load.error);
    return load.settings;
  }

  /// Activates the coordinator object (as the boot scene does) and lets its start-up run:
  /// the network initialises, the consent form comes up and the player consents, and the
  /// four loads go out and come back.
  void StartUp() {
    object->SetActive(true);
    world_.AdvanceRealTime(kLatencySeconds * 2);  // initialised; the consent request is out
    for (int frame = 0; frame < 120 && !Find("ConsentButton"); ++frame) world_.RunFrame();
    if (platform::GameObject* consent = Find("ConsentButton")) world_.Press(*consent);
    world_.AdvanceGameTime(kStartUpSeconds);
    world_.AdvanceRealTime(kLatencySeconds * 2);
  }

  /// An object of the overlays (or the game) that is shown now, or null.
  platform::GameObject* Find(std::string_view name) const { return world_.engine().Find(name); }
  /// A full-screen ad covers the screen.
  bool FullScreenShowing() const { return Find("AdFullScreen") != nullptr; }

  /// Lets frames pass until the full-screen ad offers its close (the video has played to
  /// its end, or the interstitial's wait is over), then presses it. False when no ad was
  /// on the screen.
  bool WatchToTheEndAndClose() {
    if (!FullScreenShowing()) return false;
    for (int frame = 0; frame < 600 && !Find("AdCloseButton"); ++frame) world_.RunFrame();
    platform::GameObject* close = Find("AdCloseButton");
    if (!close) return false;
    world_.Press(*close);
    return !FullScreenShowing();
  }
  /// The player leaves the video before its end with its own leave button.
  bool LeaveVideo() {
    world_.RunFrame();  // on the screen
    platform::GameObject* leave = Find("AdLeaveButton");
    if (!leave) return false;
    world_.Press(*leave);
    return !FullScreenShowing();
  }
  /// Lets the next ad that a close asked for come in.
  void LetTheNextAdLoad() { world_.AdvanceRealTime(kLatencySeconds * 2); }

  BannerViewController& banner() const { return *coordinator->bannerViewController; }
  RectBannerViewController& rect() const { return *coordinator->rectBannerViewController; }
  InterstitialAdController& interstitial() const { return *coordinator->interstitialAdController; }
  RewardedAdController& rewarded() const { return *coordinator->rewardedAdController; }
  /// The standard banner is asked to show (false without one).
  bool BannerShown() const { return coordinator && banner().bannerView() && banner().bannerView()->isShown(); }
  bool RectShown() const { return coordinator && rect().bannerView() && rect().bannerView()->isShown(); }

 private:
  platform::TestWorld& world_;

 public:
  platform::StandInAdNetwork& network;
  platform::GameObject* object = nullptr;
  GoogleAdMobController* coordinator = nullptr;
};
