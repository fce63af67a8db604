#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/KeyValueStore.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/testing/TestWorld.h"

using platform::AdError;
using platform::AdFormat;
using platform::AdOutcome;
using platform::AdPosition;
using platform::AdSize;
using platform::ConsentStatus;
using platform::StandInAdNetwork;
using platform::TestWorld;

namespace {

/// The screen as a test sees it: what the network put up, and a viewer who can press close,
/// watch a video to its end, leave it, or answer the form.
class RecordingPresenter : public platform::AdPresenter {
 public:
  struct Banner {
    AdSize size;
    AdPosition position = AdPosition::Top;
    std::string advertiser;
    bool visible = false;
    std::function<void()> onClicked;
  };

  std::map<int, Banner> banners;
  std::vector<std::string> calls;
  std::optional<platform::FullScreenShow> fullScreen;
  std::function<void(bool)> form;
  std::function<void()> inspectorClosed;
  std::vector<std::string> inspectorLines;
  int updates = 0;

  void ShowBanner(int id, AdSize size, AdPosition position, const platform::AdCreative& creative,
                  std::function<void()> onClicked) override {
    banners[id] = {size, position, creative.advertiser, true, std::move(onClicked)};
    calls.push_back("ShowBanner");
  }
  void HideBanner(int id) override {
    banners[id].visible = false;
    calls.push_back("HideBanner");
  }
  void RemoveBanner(int id) override {
    banners.erase(id);
    calls.push_back("RemoveBanner");
  }
  bool ShowFullScreen(platform::FullScreenShow show) override {
    if (IsCoveringScreen()) return false;
    fullScreen = std::move(show);
    if (fullScreen->onOpened) fullScreen->onOpened();
    return true;
  }
  bool IsCoveringScreen() const override { return fullScreen.has_value() || form || inspectorClosed; }
  bool ShowConsentForm(std::function<void(bool)> onAnswered) override {
    if (IsCoveringScreen()) return false;
    form = std::move(onAnswered);
    return true;
  }
  bool ShowInspector(std::vector<std::string> lines, std::function<void()> onClosed) override {
    if (IsCoveringScreen()) return false;
    inspectorLines = std::move(lines);
    inspectorClosed = std::move(onClosed);
    return true;
  }
  void SetViewer(platform::AdViewer) override {}
  void Update(double) override { ++updates; }

  // The viewer.
  void WatchToTheEnd() {
    if (fullScreen && fullScreen->onRewardEarned) fullScreen->onRewardEarned();
  }
  void Close() {
    auto closing = std::move(fullScreen);
    fullScreen.reset();
    if (closing && closing->onClosed) closing->onClosed();
  }
  void Answer(bool consents) {
    auto answering = std::move(form);
    form = nullptr;
    answering(consents);
  }
};

/// A world on a stand-in network (fill unless told), events on the main thread, a recording screen.
struct AdWorld {
  explicit AdWorld(platform::AdNetworkSettings settings = platform::AdNetworkSettings(), bool onMainThread = true)
      : world(ConfigWith(std::move(settings))), network(static_cast<StandInAdNetwork&>(world.engine().ads())) {
    auto recording = std::make_unique<RecordingPresenter>();
    screen = recording.get();
    network.SetPresenter(std::move(recording));
    network.SetDeliverEventsOnMainThread(onMainThread);
  }

  static platform::EngineConfig ConfigWith(platform::AdNetworkSettings settings) {
    platform::EngineConfig config;
    config.ads = std::make_unique<StandInAdNetwork>(std::move(settings));
    return config;
  }

  /// Loads an interstitial; the ad (or the error) once the result has come in.
  std::shared_ptr<platform::InterstitialAd> LoadInterstitial(std::optional<AdError>* error = nullptr) {
    std::shared_ptr<platform::InterstitialAd> loaded;
    bool done = false;
    network.LoadInterstitial("standin-test/interstitial", {}, [&](auto ad, std::optional<AdError> failure) {
      loaded = std::move(ad);
      if (error) *error = failure;
      done = true;
    });
    while (!done && world.time().realtimeSinceStartup() < 60) world.RunFrame();
    return loaded;
  }
  std::shared_ptr<platform::RewardedAd> LoadRewarded() {
    std::shared_ptr<platform::RewardedAd> loaded;
    bool done = false;
    network.LoadRewarded("standin-test/rewarded", {}, [&](auto ad, std::optional<AdError>) {
      loaded = std::move(ad);
      done = true;
    });
    while (!done && world.time().realtimeSinceStartup() < 60) world.RunFrame();
    return loaded;
  }

  TestWorld world;
  StandInAdNetwork& network;
  RecordingPresenter* screen = nullptr;
};

/// Records each full-screen event, with the frame it came in.
platform::FullScreenEvents Recording(std::vector<std::string>& events) {
  platform::FullScreenEvents handlers;
  handlers.fullScreenOpened = [&events] { events.push_back("opened"); };
  handlers.impressionRecorded = [&events] { events.push_back("impression"); };
  handlers.paid = [&events](const platform::AdValue& value) { events.push_back("paid " + value.currencyCode); };
  handlers.clicked = [&events] { events.push_back("clicked"); };
  handlers.fullScreenClosed = [&events] { events.push_back("closed"); };
  handlers.fullScreenFailedToOpen = [&events](const AdError& error) {
    events.push_back("failed to open: " + error.ToString());
  };
  return handlers;
}

TEST(AdNetwork, TheEngineBringsTheStandInWhoseWorkerWaitsForTheFirstCall) {
  TestWorld world;
  auto* network = dynamic_cast<StandInAdNetwork*>(&world.engine().ads());
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->settings().mode, "fill");
  world.RunFrames(3);
  // Most engines never show an ad: no thread for them.
  EXPECT_FALSE(network->workerStarted());
  network->Initialize([](auto) {});
  EXPECT_TRUE(network->workerStarted());
}

TEST(AdNetwork, EventsArriveOnTheWorkerUntilTheOptionThenInTheFramesAdStep) {
  AdWorld ads(platform::AdNetworkSettings(), /*onMainThread=*/false);
  const std::thread::id mainThread = std::this_thread::get_id();

  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<std::thread::id> initThread;
  ads.network.Initialize([&](std::optional<platform::InitializationStatus> status) {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(status.has_value());
    initThread = std::this_thread::get_id();
    arrived.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    // The worker waits the latency in wall time; a generous timeout, never a fixed sleep.
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(20), [&] { return initThread.has_value(); }));
  }
  EXPECT_NE(*initThread, mainThread);

  ads.network.SetDeliverEventsOnMainThread(true);
  std::optional<std::thread::id> loadThread;
  double loadedAt = -1;
  ads.network.LoadInterstitial("standin-test/interstitial", {}, [&](auto ad, auto) {
    EXPECT_NE(ad, nullptr);
    loadThread = std::this_thread::get_id();
    loadedAt = ads.world.time().realtimeSinceStartup();
  });
  const double requestedAt = ads.world.time().realtimeSinceStartup();
  ads.world.AdvanceRealTime(1);
  ASSERT_TRUE(loadThread.has_value());
  EXPECT_EQ(*loadThread, mainThread);
  // Due 0.4 s after the ad step of the frame it was asked in, and not a frame later.
  EXPECT_NEAR(loadedAt - requestedAt, 0.4, platform::Engine::kHeadlessFrameSeconds + 1e-9);
}

TEST(AdNetwork, ScriptedOutcomesComeFirstInOrderThenTheOdds) {
  AdWorld ads;
  ads.network.Script(AdFormat::Interstitial, AdOutcome::NoFill);
  ads.network.Script(AdFormat::Interstitial, AdOutcome::LoadError);
  std::optional<AdError> error;
  EXPECT_EQ(ads.LoadInterstitial(&error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ToString(), "code 3: no fill");
  EXPECT_EQ(ads.LoadInterstitial(&error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 2);
  EXPECT_NE(ads.LoadInterstitial(&error), nullptr);  // "fill": the odds fill it
  EXPECT_FALSE(error);

  const auto requests = ads.network.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].outcome, AdOutcome::NoFill);
  EXPECT_EQ(requests[1].outcome, AdOutcome::LoadError);
  EXPECT_EQ(requests[2].outcome, AdOutcome::Fill);
  EXPECT_EQ(requests[2].adUnitId, "standin-test/interstitial");
}

TEST(AdNetwork, AnInterstitialOpensOnceAndItsCloseIsRaisedInTheFrameItWasPressed) {
  AdWorld ads;
  auto ad = ads.LoadInterstitial();
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> events;
  ad->SetEvents(Recording(events));
  ASSERT_TRUE(ad->CanShowAd());
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  ads.world.RunFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid USD"}));
  ASSERT_TRUE(ads.screen->fullScreen);
  EXPECT_EQ(ads.screen->fullScreen->kind, platform::FullScreenShow::Kind::Interstitial);
  EXPECT_FALSE(ads.screen->fullScreen->creative.advertiser.empty());

  // The player's press lands in the UI phase, before the frame's ad step.
  ads.screen->Close();
  ads.world.RunFrame();
  EXPECT_EQ(events.back(), "closed");
  ads.world.AdvanceRealTime(2);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_FALSE(ad->CanShowAd());
}

}  // namespace
