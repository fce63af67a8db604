#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/BannerViewController.h"
#include "ads/GoogleAdMobController.h"
#include "ads/InterstitialAdController.h"
#include "ads/RectBannerViewController.h"
#include "ads/RewardedAdController.h"
#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"

/// Every call the game made into an ad slot, in order: "banner.show TopRight", "banner.hide",
/// "rect.show", "rect.hide", "interstitial.ready?", "interstitial.show", "rewarded.show".
using AdCallLog = std::vector<std::string>;

/// The standard banner slot, recording each request.
class BannerSlotDouble : public BannerViewController {
 public:
  AdCallLog* calls = nullptr;

  void ShowAd(BannerPosition position) override {
    const char* where = position == BannerPosition::TopRight ? "TopRight"
                        : position == BannerPosition::Top    ? "Top"
                                                             : "BottomLeft";
    calls->push_back(std::string("banner.show ") + where);
    position_ = position;
    shown_ = true;
  }
  void HideAd() override {
    calls->push_back("banner.hide");
    shown_ = false;
  }
};

/// The rectangle banner slot, recording each request.
class RectBannerSlotDouble : public RectBannerViewController {
 public:
  AdCallLog* calls = nullptr;

  void ShowAd() override {
    calls->push_back("rect.show");
    shown_ = true;
  }
  void HideAd() override {
    calls->push_back("rect.hide");
    shown_ = false;
  }
};

/// The interstitial slot: loaded or not as the test says. A shown interstitial stays on
/// screen until the test closes it, and is used up then.
class InterstitialSlotDouble : public InterstitialAdController {
 public:
  AdCallLog* calls = nullptr;
  bool loaded = false;  ///< an interstitial is held and can be shown

  bool IsInterLoaded() const override {
    calls->push_back("interstitial.ready?");
    return loaded;
  }
  void ShowAd(std::function<void()> onClosed) override {
    calls->push_back("interstitial.show");
    if (!loaded) return;  // nothing to show: the callback never runs
    loaded = false;
    onScreen_ = std::move(onClosed);
    showing_ = true;
  }

  bool Showing() const { return showing_; }
  /// The player closes the interstitial on screen: its callback runs once. False when none
  /// was showing.
  bool Close() {
    if (!showing_) return false;
    showing_ = false;
    std::function<void()> closed = std::move(onScreen_);
    onScreen_ = nullptr;
    if (closed) closed();
    return true;
  }

 private:
  std::function<void()> onScreen_;
  bool showing_ = false;
};

/// The rewarded video slot: a video is ready or unavailable as the test says. Each video
/// shown waits for the test to watch it to the end, which grants its reward once.
class RewardedSlotDouble : public RewardedAdController {
 public:
  AdCallLog* calls = nullptr;
  bool videoReady = true;  ///< false: requests show nothing and never grant

  void ShowAd(std::function<void()> rewardGrantedCallBack) override {
    calls->push_back("rewarded.show");
    if (videoReady) playing_.push_back(std::move(rewardGrantedCallBack));
  }

  /// Videos shown and not yet watched to the end.
  int Playing() const { return static_cast<int>(playing_.size()); }
  /// The player watches the oldest video on screen to the end: its reward callback runs
  /// once. False when no video was on screen.
  bool WatchToTheEnd() {
    if (playing_.empty()) return false;
    std::function<void()> reward = std::move(playing_.front());
    playing_.pop_front();
    if (reward) reward();
    return true;
  }

 private:
  std::deque<std::function<void()>> playing_;
};

/// The ad layer for a test world: the slot doubles on one object kept across scene loads
/// and, unless asked otherwise, the ad coordinator wired to them (its `Instance` is then
/// this coordinator). Without the coordinator the slots still record, so a test can see
/// that nothing reached them.
class AdDoubles {
 public:
  explicit AdDoubles(platform::TestWorld& world, bool withCoordinator = true) {
    world.Build([&](platform::Engine& engine) {
      platform::GameObject& object = engine.CreateObject(withCoordinator ? "AdCoordinator" : "AdSlots");
      banner = &object.AddComponent<BannerSlotDouble>();
      rect = &object.AddComponent<RectBannerSlotDouble>();
      interstitial = &object.AddComponent<InterstitialSlotDouble>();
      rewarded = &object.AddComponent<RewardedSlotDouble>();
      banner->calls = rect->calls = interstitial->calls = rewarded->calls = &calls;
      if (withCoordinator) {
        coordinator = &object.AddComponent<GoogleAdMobController>();
        coordinator->bannerViewController = banner;
        coordinator->rectBannerViewController = rect;
        coordinator->interstitialAdController = interstitial;
        coordinator->rewardedAdController = rewarded;
      } else {
        engine.DontDestroyOnLoad(object);
      }
    });
  }
  AdDoubles(const AdDoubles&) = delete;
  AdDoubles& operator=(const AdDoubles&) = delete;

  int Count(std::string_view call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  AdCallLog calls;
  GoogleAdMobController* coordinator = nullptr;
  BannerSlotDouble* banner = nullptr;
  RectBannerSlotDouble* rect = nullptr;
  InterstitialSlotDouble* interstitial = nullptr;
  RewardedSlotDouble* rewarded = nullptr;
};
