#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/KeyValueStore.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/standin/AdWorker.h"
#include "platform/ads/standin/StandInAdNetwork.h"
#include "platform/ads/standin/StandInConsentInformation.h"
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

  // A map keeps references to its elements valid, and ShowBanner assigns into an existing entry
  // instead of replacing it. A test may therefore hold on to a Banner and watch it change until
  // RemoveBanner erases it.
  std::map<int, Banner> banners;
  std::vector<std::string> calls;
  std::optional<platform::FullScreenShow> fullScreen;
  std::function<void(bool)> form;
  std::function<void()> inspectorClosed;
  std::vector<std::string> inspectorLines;
  int updates = 0;
  /// Runs when the network lets go of the screen.
  std::function<void()> onDestroyed;

  // Runs on whichever thread destroys the presenter, which is what the shutdown test records.
  ~RecordingPresenter() override {
    if (onDestroyed) onDestroyed();
  }

  void ShowBanner(int id, AdSize size, AdPosition position, const platform::AdCreative& creative,
                  std::function<void()> onClicked) override {
    banners[id] = {size, position, creative.advertiser, true, std::move(onClicked)};
    calls.push_back("ShowBanner");
  }
  void HideBanner(int id) override {
    // The index operator creates an entry for an unknown id. Hiding a banner that was never shown
    // therefore leaves a trace, which a check for an empty map picks up.
    banners[id].visible = false;
    calls.push_back("HideBanner");
  }
  void RemoveBanner(int id) override {
    banners.erase(id);
    calls.push_back("RemoveBanner");
  }
  // A refused show is dropped without any of its callbacks being called. An accepted one is stored
  // before onOpened runs, so the screen already counts as covered inside that handler.
  bool ShowFullScreen(platform::FullScreenShow show) override {
    if (IsCoveringScreen()) return false;
    fullScreen = std::move(show);
    if (fullScreen->onOpened) fullScreen->onOpened();
    return true;
  }
  // An ad, the consent form and the inspector exclude one another. Each counts as open while its
  // optional or callback is set, so whoever closes one must also empty it, or every later show is
  // refused.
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
    // Earning the reward does not close the ad. A test may call this repeatedly, because paying
    // out at most once is left to the network.
    if (fullScreen && fullScreen->onRewardEarned) fullScreen->onRewardEarned();
  }
  void Close() {
    // The show is taken out and the optional reset before onClosed runs, so the handler finds the
    // screen free. The reset is needed because a moved-from optional still has a value and would
    // keep the screen covered.
    auto closing = std::move(fullScreen);
    fullScreen.reset();
    if (closing && closing->onClosed) closing->onClosed();
  }
  void Answer(bool consents) {
    // Cleared before the call for the same reason as in Close. A form must be up: calling an empty
    // std::function throws std::bad_function_call.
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
    // The network takes ownership below and this pointer only borrows. It dangles as soon as the
    // network lets go of its presenter, be it through SetPresenter, after Shutdown or at the end
    // of the world.
    screen = recording.get();
    network.SetPresenter(std::move(recording));
    network.SetDeliverEventsOnMainThread(onMainThread);
  }

  // Static because the constructor calls it to initialise world, when no member exists yet. The
  // engine owns the network from then on, and AdWorld keeps only a reference.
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

  // Must stay declared before network: members are initialised in order of declaration, and
  // network refers to an object inside this world's engine.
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
  // The pointer form of the cast gives null for another type, so the next line can report it
  // instead of an exception ending the test.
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

  // Guards initThread, which the worker writes while the main thread waits for it.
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

  // From here on handlers run inside the frames this thread runs, so loadThread and loadedAt need
  // no lock.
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
  // Each scripted outcome serves one request of its format, in the order given. With two of them
  // queued, the third load below falls back to what the mode decides.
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

  // The network's own record shows what was decided for each request, independent of what the
  // callbacks reported.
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
  // Show uses the ad up at once, so CanShowAd is false on the next line, but its events are looked
  // for only after a frame has run.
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
  // Two more seconds must add nothing: opened, impression, paid and closed make the four events.
  ads.world.AdvanceRealTime(2);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_FALSE(ad->CanShowAd());
}

TEST(AdNetwork, AFullScreenAdIsRefusedWhileAnotherCoversTheScreen) {
  AdWorld ads;
  auto first = ads.LoadInterstitial();
  auto second = ads.LoadInterstitial();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  std::vector<std::string> events;
  second->SetEvents(Recording(events));
  first->Show();
  // The second ad is loaded and unused, so only the covered screen can make this false. Calling
  // Show all the same must end in one failure event, without an opened or an impression.
  EXPECT_FALSE(second->CanShowAd());
  second->Show();
  ads.world.RunFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"failed to open: code 6: another ad covers the screen"}));
  ads.screen->Close();
  // Refused counts as its one showing.
  EXPECT_FALSE(second->CanShowAd());
}

TEST(AdNetwork, AFailureToOpenReportsThatAndNothingElse) {
  struct Case {
    const char* name;
    bool scripted;  // the ad fails to open, or there is no screen to show on
    const char* expected;
  };
  // Both cases load successfully and fail only at Show. Each gets a world of its own, so neither
  // the script nor the missing screen carries over.
  for (const Case& c : {Case{"scripted", true, "failed to open: code 4: the ad could not open"},
                        Case{"no screen", false, "failed to open: code 5: there is no screen to show on"}}) {
    SCOPED_TRACE(c.name);
    AdWorld ads;
    if (c.scripted) {
      ads.network.Script(AdFormat::Rewarded, AdOutcome::FailToOpen);
    } else {
      // This destroys the recording screen, so ads.screen must not be touched in this case.
      ads.network.SetPresenter(nullptr);
    }
    auto video = ads.LoadRewarded();
    ASSERT_NE(video, nullptr);
    std::vector<std::string> events;
    video->SetEvents(Recording(events));
    bool rewarded = false;
    video->Show([&](const platform::Reward&) { rewarded = true; });
    // Runs on well past the failure, so that a late reward or closed event would still be caught.
    ads.world.AdvanceRealTime(6);
    EXPECT_EQ(events, (std::vector<std::string>{c.expected}));
    EXPECT_FALSE(rewarded);
  }
}

TEST(AdNetwork, ARewardComesAtMostOnceAndNeverAfterTheViewerLeft) {
  AdWorld ads;
  ads.network.Script(AdFormat::Rewarded, AdOutcome::Fill);
  ads.network.Script(AdFormat::Rewarded, AdOutcome::LeaveBeforeReward);

  auto watched = ads.LoadRewarded();
  ASSERT_NE(watched, nullptr);
  std::vector<platform::Reward> rewards;
  watched->Show([&](const platform::Reward& reward) { rewards.push_back(reward); });
  // Show reaches the screen at once, without a frame in between. A negative time means that the
  // simulated viewer stays to the end.
  EXPECT_LT(ads.screen->fullScreen->viewerLeavesAtSeconds, 0);
  ads.screen->WatchToTheEnd();
  ads.screen->WatchToTheEnd();
  ads.world.RunFrame();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].amount, 10);
  EXPECT_EQ(rewards[0].type, "coins");
  // Frees the screen, as the next ad would otherwise be refused.
  ads.screen->Close();

  auto left = ads.LoadRewarded();
  ASSERT_NE(left, nullptr);
  rewards.clear();
  std::vector<std::string> events;
  left->SetEvents(Recording(events));
  left->Show([&](const platform::Reward& reward) { rewards.push_back(reward); });
  // The screen is told when the simulated viewer leaves: before the reward.
  const double leavesAt = ads.screen->fullScreen->viewerLeavesAtSeconds;
  // For the scripted early leaver the time must be a real one, from 0 up to but not including the
  // length of the video.
  EXPECT_GE(leavesAt, 0);
  EXPECT_LT(leavesAt, ads.screen->fullScreen->videoSeconds);
  ads.screen->Close();
  ads.screen->WatchToTheEnd();  // a late countdown after the close
  ads.world.AdvanceRealTime(1);
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(events.back(), "closed");
}

TEST(AdNetwork, ABannerIsDrawnWhereAskedOnceLoadedAndItsImpressionIsRecordedOnce) {
  AdWorld ads;
  auto banner = ads.network.CreateBannerView("standin-test/banner", AdSize::Banner(), AdPosition::Top);
  std::vector<std::string> events;
  platform::BannerEvents handlers;
  handlers.loaded = [&] { events.push_back("loaded"); };
  handlers.impressionRecorded = [&] { events.push_back("impression"); };
  handlers.paid = [&](const platform::AdValue&) { events.push_back("paid"); };
  handlers.clicked = [&] { events.push_back("clicked"); };
  banner->SetEvents(handlers);
  banner->LoadAd({});
  // The last wish before the load finishes is the one that counts: hidden, then shown, so the
  // banner appears as soon as its ad has come.
  banner->Hide();
  banner->Show();
  // Asked to show, but nothing is drawn before an ad has loaded.
  EXPECT_TRUE(ads.screen->banners.empty());
  ads.world.AdvanceRealTime(0.5);
  ASSERT_EQ(ads.screen->banners.size(), 1u);
  // The reference is good until Destroy removes the entry from the map, so drawn must not be used
  // after that.
  RecordingPresenter::Banner& drawn = ads.screen->banners.begin()->second;
  EXPECT_EQ(drawn.position, AdPosition::Top);
  EXPECT_EQ(drawn.size, AdSize::Banner());
  EXPECT_TRUE(drawn.visible);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid"}));
  ASSERT_TRUE(banner->GetResponseInfo());
  EXPECT_FALSE(banner->GetResponseInfo()->adapter.empty());

  banner->SetPosition(AdPosition::TopRight);
  EXPECT_EQ(drawn.position, AdPosition::TopRight);
  banner->Hide();
  EXPECT_FALSE(drawn.visible);
  banner->Show();
  EXPECT_TRUE(drawn.visible);
  // Changes of position and visibility reach the screen within the call, but the click is an event
  // and needs a frame to be delivered.
  drawn.onClicked();
  ads.world.RunFrame();
  // Shown again: the same ad, no second impression.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid", "clicked"}));

  banner->Destroy();
  EXPECT_TRUE(ads.screen->banners.empty());
  // A destroyed view accepts further calls and ignores them: nothing is drawn, and the count of
  // events stays at four.
  banner->Show();
  banner->LoadAd({});
  ads.world.AdvanceRealTime(1);
  EXPECT_TRUE(ads.screen->banners.empty());
  EXPECT_EQ(events.size(), 4u);
}

TEST(AdNetwork, TheInspectorListsEachAdWithItsState) {
  AdWorld ads;
  auto banner = ads.network.CreateBannerView("standin-test/banner", AdSize::MediumRectangle(), AdPosition::BottomLeft);
  // No frames are run for the banner itself. Its load finishes during those that LoadInterstitial
  // runs below.
  banner->LoadAd({});
  banner->Show();
  ads.network.Script(AdFormat::Rewarded, AdOutcome::NoFill);
  auto interstitial = ads.LoadInterstitial();
  EXPECT_EQ(ads.LoadRewarded(), nullptr);
  std::vector<std::string> results;
  ads.network.OpenAdInspector(
      [&](std::optional<AdError> error) { results.push_back(error ? error->ToString() : "ok"); });
  EXPECT_EQ(ads.screen->inspectorLines,
            (std::vector<std::string>{"Banner standin-test/banner (300 x 250): loaded, shown at bottom left",
                                      "Interstitial standin-test/interstitial: loaded",
                                      "Rewarded standin-test/rewarded: failed: code 3: no fill"}));
  // Covered by the inspector itself: a second one cannot open.
  ads.network.OpenAdInspector(
      [&](std::optional<AdError> error) { results.push_back(error ? error->ToString() : "ok"); });
  ads.world.RunFrame();
  // The callback is copied out before the member is cleared, since clearing destroys the stored
  // one. Clearing it is also what uncovers the screen.
  auto closed = ads.screen->inspectorClosed;
  ads.screen->inspectorClosed = nullptr;
  closed();
  ads.world.RunFrame();
  // The second request is refused at once and reports first. The first reports only when its
  // inspector closes, so the results come in the reverse order of the calls.
  EXPECT_EQ(results, (std::vector<std::string>{"code 6: another ad covers the screen", "ok"}));
}

/// Every event of a short session, with the frame it came in.
std::vector<std::string> Session(std::uint64_t seed) {
  auto settings = platform::AdNetworkSettings::ForMode("flaky");
  settings->seed = seed;
  AdWorld ads(*settings);
  std::vector<std::string> log;
  std::vector<std::string> shown;
  const auto frame = [&] { return std::to_string(ads.world.time().frameCount()) + " "; };
  ads.network.Initialize([&](auto status) { log.push_back(frame() + (status ? "ready" : "no status")); });
  for (int i = 0; i < 12; ++i) {
    // The number is captured by value because the callback may come several rounds later, when i
    // has moved on.
    ads.network.LoadInterstitial("standin-test/interstitial", {}, [&, i](auto ad, std::optional<AdError> error) {
      log.push_back(frame() + "interstitial " + std::to_string(i) + (error ? " " + error->ToString() : " loaded"));
      if (!ad) return;
      ad->SetEvents(Recording(shown));
      // Shown and closed within the load callback, so the screen is free again for the next ad. If
      // the ad fails to open, there is nothing on the screen and Close does nothing.
      ad->Show();
      ads.screen->Close();
    });
    ads.world.RunFrames(7);
  }
  ads.world.AdvanceRealTime(3);
  // The full-screen events go at the end without frame numbers, so for them the comparison covers
  // content and order only.
  log.insert(log.end(), shown.begin(), shown.end());
  return log;
}

TEST(AdNetwork, TheSameSeedGivesTheSameEventsInTheSameFrames) {
  const auto first = Session(99);
  // One line for the initialisation and one for each of the 12 loads make 13. More than that
  // proves that at least one ad also raised a full-screen event.
  EXPECT_GT(first.size(), 13u);
  EXPECT_EQ(Session(99), first);
  // Without this, a network that ignored its seed would pass the line above.
  EXPECT_NE(Session(100), first);
}

// What a mode promises. The two flags are independent: fail-init reports no status from Initialize
// and yet fills every format, so loading does not depend on a successful initialisation.
struct ModeCase {
  const char* mode;
  bool initialises;
  bool fills;
};

class AdNetworkModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AdNetworkModes, InitialiseAndLoadEachFormat) {
  const ModeCase c = GetParam();
  auto settings = platform::AdNetworkSettings::ForMode(c.mode);
  ASSERT_TRUE(settings);
  AdWorld ads(*settings);
  // Three states are needed: empty means that the callback did not come at all. An empty optional
  // equals neither true nor false, so that case fails for every mode.
  std::optional<bool> initialised;
  ads.network.Initialize([&](auto status) {
    initialised = status.has_value();
    if (status) {
      EXPECT_FALSE(status->adapters.empty());
    }
  });
  ads.world.AdvanceRealTime(1);
  EXPECT_EQ(initialised, c.initialises);

  auto banner = ads.network.CreateBannerView("standin-test/banner", AdSize::Banner(), AdPosition::Top);
  std::optional<std::string> bannerResult;
  platform::BannerEvents handlers;
  handlers.loaded = [&] { bannerResult = "loaded"; };
  handlers.loadFailed = [&](const AdError& error) { bannerResult = error.ToString(); };
  banner->SetEvents(handlers);
  banner->LoadAd({});
  std::optional<AdError> interstitialError;
  const bool interstitial = ads.LoadInterstitial(&interstitialError) != nullptr;
  const bool rewarded = ads.LoadRewarded() != nullptr;
  ads.world.AdvanceRealTime(1);
  EXPECT_EQ(interstitial, c.fills);
  EXPECT_EQ(rewarded, c.fills);
  EXPECT_EQ(bannerResult, c.fills ? "loaded" : "code 3: no fill");
  if (!c.fills) {
    EXPECT_EQ(interstitialError->ToString(), "code 3: no fill");
  }
}

INSTANTIATE_TEST_SUITE_P(AdNetwork, AdNetworkModes,
                         ::testing::Values(ModeCase{"fill", true, true}, ModeCase{"none", true, false},
                                           ModeCase{"fail-init", false, true}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the hyphens are removed: fail-init becomes failinit.
                           std::string name = info.param.mode;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

TEST(AdNetwork, FlakyModeFailsEveryWayOverManyRequestsAndUnknownModesAreRefused) {
  EXPECT_FALSE(platform::AdNetworkSettings::ForMode("always"));
  EXPECT_STREQ(platform::AdNetworkSettings::ModeNames(), "fill, none, fail-init, flaky");
  auto settings = platform::AdNetworkSettings::ForMode("flaky");
  AdWorld ads(*settings);
  // No frame is run, and the record is read straight afterwards. This works because the outcome is
  // decided when a request is made, not when its result is due.
  for (int i = 0; i < 200; ++i) {
    ads.network.LoadRewarded("standin-test/rewarded", {}, [](auto, auto) {});
  }
  std::map<AdOutcome, int> seen;
  for (const auto& request : ads.network.requests()) ++seen[request.outcome];
  for (AdOutcome outcome : {AdOutcome::Fill, AdOutcome::NoFill, AdOutcome::LoadError, AdOutcome::FailToOpen,
                            AdOutcome::LeaveBeforeReward}) {
    // Reading an outcome that did not occur inserts it with 0, so a missing one fails here under
    // its number.
    EXPECT_GT(seen[outcome], 0) << static_cast<int>(outcome);
  }
  EXPECT_GT(seen[AdOutcome::Fill], 50);
}

/// A consent file in a folder of the test's own, gone afterwards.
struct ConsentFolder {
  // The test's name in the path keeps tests apart, and leftovers of an interrupted run are removed
  // first. The folder is not created here: one test relies on the network creating it, others make
  // it themselves.
  ConsentFolder() {
    folder = std::filesystem::temp_directory_path() /
             ("parking-consent-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
  }
  // Declare this object before any AdWorld that uses the file. Locals are destroyed in reverse
  // order, so the network is then gone before its folder is.
  ~ConsentFolder() { std::filesystem::remove_all(folder); }
  std::filesystem::path file() const { return folder / "consent.json"; }
  std::filesystem::path folder;
};

platform::ConsentRequestParameters Parameters(platform::DebugGeography geography, std::vector<std::string> devices) {
  platform::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = true;
  parameters.consentDebugSettings.debugGeography = geography;
  parameters.consentDebugSettings.testDeviceHashedIds = std::move(devices);
  return parameters;
}

// Sends an update, runs a second of frames so that its result comes in, and returns the status
// that follows. It needs delivery on the main thread and expects the update itself to succeed.
ConsentStatus Updated(AdWorld& ads, const platform::ConsentRequestParameters& parameters) {
  bool done = false;
  ads.network.consentInformation().Update(parameters, [&](std::optional<platform::FormError> error) {
    EXPECT_FALSE(error);
    done = true;
  });
  ads.world.AdvanceRealTime(1);
  EXPECT_TRUE(done);
  return ads.network.consentInformation().status();
}

TEST(AdNetworkConsent, TheDebugGeographyAppliesOnlyOnATestDevice) {
  using platform::DebugGeography;
  struct Case {
    DebugGeography geography;
    std::vector<std::string> devices;
    ConsentStatus expected;
  };
  const std::vector<Case> cases = {
      {DebugGeography::EEA, {"SIMULATOR"}, ConsentStatus::Required},
      {DebugGeography::EEA, {platform::StandInConsentInformation::kThisDeviceHashedId}, ConsentStatus::Required},
      {DebugGeography::NotEEA, {"SIMULATOR"}, ConsentStatus::NotRequired},
      // Another device's id: the debug settings are ignored and the desktop is outside the EEA.
      {DebugGeography::EEA, {"0123456789ABCDEF0123456789ABCDEF"}, ConsentStatus::NotRequired},
      {DebugGeography::Disabled, {"SIMULATOR"}, ConsentStatus::NotRequired},
  };
  for (const Case& c : cases) {
    AdWorld ads;
    EXPECT_EQ(Updated(ads, Parameters(c.geography, c.devices)), c.expected) << c.devices[0];
  }
}

TEST(AdNetworkConsent, TheAnswerIsKeptAcrossRunsInTheNetworksOwnFile) {
  ConsentFolder folder;
  platform::AdNetworkSettings settings;
  settings.consentFile = folder.file();
  // Two ids are listed and only the first is one that the network takes for this device, so a
  // single match in the list must be enough.
  const auto eea = Parameters(platform::DebugGeography::EEA, {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"});
  {
    // Each world on the same settings stands for one run of the game. Nothing but the consent file
    // passes from one to the next.
    AdWorld ads(settings);
    ASSERT_EQ(Updated(ads, eea), ConsentStatus::Required);
    std::shared_ptr<platform::ConsentForm> form;
    ads.network.consentInformation().LoadConsentForm([&](auto loaded, auto error) {
      EXPECT_FALSE(error);
      form = loaded;
    });
    ads.world.AdvanceRealTime(1);
    ASSERT_NE(form, nullptr);
    std::vector<std::string> dismissed;
    form->Show([&](std::optional<platform::FormError> error) { dismissed.push_back(error ? error->message : "ok"); });
    ASSERT_TRUE(ads.screen->form);
    ads.screen->Answer(false);  // do not consent: an answer all the same
    ads.world.RunFrame();
    EXPECT_EQ(dismissed, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(ads.network.consentInformation().status(), ConsentStatus::Obtained);
    // Not one of the game's keys.
    EXPECT_FALSE(ads.world.store().HasKey("consented"));
  }
  // The answer's file alone: no temporary left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.folder), std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(std::filesystem::exists(folder.file()));
  {
    AdWorld ads(settings);
    EXPECT_EQ(Updated(ads, eea), ConsentStatus::Obtained);
    std::optional<platform::FormError> error;
    // Once answered, no form is offered: the callback gets a null form and an error that says why.
    ads.network.consentInformation().LoadConsentForm([&](auto form, auto failure) {
      EXPECT_EQ(form, nullptr);
      error = failure;
    });
    ads.world.AdvanceRealTime(1);
    EXPECT_TRUE(error);
    ads.network.consentInformation().Reset();
  }
  AdWorld ads(settings);
  // In a third run the player is asked again, so the reset reached the file and not only the state
  // in memory.
  EXPECT_EQ(Updated(ads, eea), ConsentStatus::Required);
}

TEST(AdNetworkConsent, ADamagedFileIsIgnoredWithOneLineAndThePlayerIsAskedAgain) {
  ConsentFolder folder;
  std::filesystem::create_directories(folder.folder);
  // The temporary stream is closed at the end of this statement, so the broken text is on disk
  // before the network looks for it.
  std::ofstream(folder.file()) << "{\"consented\": tru";
  platform::AdNetworkSettings settings;
  settings.consentFile = folder.file();
  AdWorld ads(settings);
  const auto eea = Parameters(platform::DebugGeography::EEA, {"SIMULATOR"});
  EXPECT_EQ(Updated(ads, eea), ConsentStatus::Required);
  // The second update is there for the count below: the damaged file must be reported once, not on
  // every update.
  EXPECT_EQ(Updated(ads, eea), ConsentStatus::Required);
  int lines = 0;
  for (const std::string& line : ads.world.logLines()) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // without scanning the line.
    if (line.rfind("[Ads] the consent file ", 0) == 0) {
      ++lines;
      EXPECT_NE(line.find("consent.json"), std::string::npos) << line;
      EXPECT_NE(line.find("not valid JSON"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(lines, 1);
}

/// Asks for the form and lets its result come: the form, or none.
std::shared_ptr<platform::ConsentForm> LoadedForm(AdWorld& ads) {
  std::shared_ptr<platform::ConsentForm> form;
  ads.network.consentInformation().LoadConsentForm([&](auto loaded, auto) { form = loaded; });
  ads.world.AdvanceRealTime(1);
  return form;
}

TEST(AdNetworkConsent, WhetherAFormLoadsIsDecidedWhenItsResultIsDue) {
  const auto eea = Parameters(platform::DebugGeography::EEA, {"SIMULATOR"});
  struct Case {
    const char* name;
    bool updatedBefore;   // the update's result is in when the form is asked for
    bool resetMeanwhile;  // the answer is forgotten before the form's result is due
    const char* expected;
  };
  for (const Case& c : {
           // Asked for together: the update's result is due first and makes the form needed.
           Case{"update sent with it", false, false, "form"},
           Case{"reset meanwhile", true, true, "no consent form is needed: the consent status is Unknown"},
       }) {
    SCOPED_TRACE(c.name);
    AdWorld ads;
    platform::ConsentInformation& consent = ads.network.consentInformation();
    if (c.updatedBefore) {
      ASSERT_EQ(Updated(ads, eea), ConsentStatus::Required);
    } else {
      // Not waited for, so the status is still undecided when the form is requested below. If that
      // were judged at the time of the request, there would be no form.
      consent.Update(eea, [](auto) {});
    }
    std::optional<std::string> result;
    consent.LoadConsentForm([&](auto form, std::optional<platform::FormError> error) {
      result = form ? "form" : error ? error->message : "nothing";
    });
    // The status was Required when the form was requested, but it is Unknown by the time the
    // result is due, and the error must name the later one.
    if (c.resetMeanwhile) consent.Reset();
    ads.world.AdvanceRealTime(1);
    EXPECT_EQ(result, c.expected);
  }
}

TEST(AdNetworkConsent, AnUpdateTakesTheAnswerStoredWhenItsResultComes) {
  const auto eea = Parameters(platform::DebugGeography::EEA, {"SIMULATOR"});
  struct Case {
    const char* name;
    bool answeredBefore;  // the player answered before the update was sent
    ConsentStatus expected;
  };
  // Between the update and its result: the player answers, or the answer is forgotten.
  for (const Case& c : {Case{"answered meanwhile", false, ConsentStatus::Obtained},
                        Case{"reset meanwhile", true, ConsentStatus::Required}}) {
    SCOPED_TRACE(c.name);
    AdWorld ads;
    platform::ConsentInformation& consent = ads.network.consentInformation();
    ASSERT_EQ(Updated(ads, eea), ConsentStatus::Required);
    const auto form = LoadedForm(ads);
    ASSERT_NE(form, nullptr);
    // The form stays open until it is answered. In the first case that happens only after the
    // second update has been sent.
    form->Show([](auto) {});
    ASSERT_TRUE(ads.screen->form);
    if (c.answeredBefore) {
      ads.screen->Answer(true);
      ASSERT_EQ(Updated(ads, eea), ConsentStatus::Obtained);
    }
    bool done = false;
    // Sent but not yet due. What the branches below do to the stored answer must show in the
    // result: an answer given now leads to Obtained, a reset to Required, though the opposite held
    // when the update was sent.
    consent.Update(eea, [&](auto) { done = true; });
    if (c.answeredBefore) {
      consent.Reset();
    } else {
      ads.screen->Answer(true);
    }
    ads.world.AdvanceRealTime(1);
    EXPECT_TRUE(done);
    // The names are compared instead of the values so that a failure prints readable text.
    EXPECT_STREQ(platform::ConsentStatusName(consent.status()), platform::ConsentStatusName(c.expected));
  }
}

TEST(AdNetworkConsent, AnAnswerWritesItsOwnTemporaryAndLeavesAnotherCopysAlone) {
  ConsentFolder folder;
  std::filesystem::create_directories(folder.folder);
  // Another copy of the game sharing the folder, caught halfway through writing its answer.
  const std::filesystem::path others = folder.file().string() + ".tmp";
  // Stands exactly where a fixed temporary name beside the file would put it. An answer written
  // through that name would overwrite this text or rename it away.
  std::ofstream(others) << "{\"consented\": fal";
  platform::AdNetworkSettings settings;
  settings.consentFile = folder.file();
  {
    AdWorld ads(settings);
    ASSERT_EQ(Updated(ads, Parameters(platform::DebugGeography::EEA, {"SIMULATOR"})), ConsentStatus::Required);
    const auto form = LoadedForm(ads);
    ASSERT_NE(form, nullptr);
    form->Show([](auto) {});
    ads.screen->Answer(true);
    ads.world.RunFrame();
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  // Exactly two names: the answer and the other copy's temporary. The network's own temporary must
  // not remain, whatever it was called.
  EXPECT_EQ(names, (std::vector<std::string>{"consent.json", "consent.json.tmp"}));
  std::ifstream in(others);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"consented\": fal");
  std::ifstream answer(folder.file());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(answer), {}), "{\"consented\":true}\n");
}

TEST(AdNetworkConsent, AnAnswerThatCannotBeForgottenSaysSoInOneLine) {
  ConsentFolder folder;
  // In the file's place, a folder that is not empty: removing it fails.
  std::filesystem::create_directories(folder.file() / "kept");
  platform::AdNetworkSettings settings;
  settings.consentFile = folder.file();
  AdWorld ads(settings);
  const auto eea = Parameters(platform::DebugGeography::EEA, {"SIMULATOR"});
  EXPECT_EQ(Updated(ads, eea), ConsentStatus::Required);
  // Drops whatever the first update logged, so the lines counted below come from Reset alone.
  ads.world.ClearLog();
  ads.network.consentInformation().Reset();
  std::vector<std::string> lines;
  for (const std::string& line : ads.world.logLines()) {
    if (line.find("[Ads]") != std::string::npos) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("consent.json"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("could not be removed"), std::string::npos) << lines[0];
  // Forgotten for this run all the same.
  EXPECT_EQ(Updated(ads, eea), ConsentStatus::Required);
}

TEST(AdNetworkShutdown, RequestsInFlightRaiseNothingAfterShutdown) {
  for (const bool onMainThread : {false, true}) {
    SCOPED_TRACE(onMainThread ? "main thread" : "worker");
    // Atomic because the handlers would run on the worker in one of the two cases. The counter is
    // declared outside the world so that it outlives anything that could still call them.
    std::atomic<int> callbacks{0};
    std::shared_ptr<platform::BannerView> banner;
    {
      platform::AdNetworkSettings settings;
      // On the worker the latency is wall time: long enough that nothing can come first.
      if (!onMainThread) settings.latencySeconds = 30;
      AdWorld ads(settings, onMainThread);
      banner = ads.network.CreateBannerView("standin-test/banner", AdSize::Banner(), AdPosition::Top);
      platform::BannerEvents handlers;
      handlers.loaded = [&] { ++callbacks; };
      banner->SetEvents(handlers);
      banner->LoadAd({});
      ads.network.Initialize([&](auto) { ++callbacks; });
      for (int i = 0; i < 20; ++i) {
        ads.network.LoadInterstitial("standin-test/interstitial", {}, [&](auto, auto) { ++callbacks; });
        ads.network.LoadRewarded("standin-test/rewarded", {}, [&](auto, auto) { ++callbacks; });
      }
      ads.world.RunFrames(3);
      ads.network.Shutdown();
      // Runs past the default latency of 0.4 seconds, by when the results would have come in if
      // the shutdown had not dropped them.
      ads.world.AdvanceRealTime(1);
      // Calls after the shutdown are ignored safely.
      ads.network.LoadInterstitial("standin-test/interstitial", {}, [&](auto, auto) { ++callbacks; });
      banner->Show();
      EXPECT_EQ(callbacks, 0);
    }
    // The banner outlives its network: still safe.
    banner->LoadAd({});
    banner->Destroy();
    EXPECT_EQ(callbacks, 0);
  }
}

TEST(AdNetworkShutdown, AWorkerHandlerThatShutsDownLeavesTheScreenAndTheThreadToTheMainThread) {
  // The screen goes in the next frame's ad step, or when the engine and its network go.
  for (const bool nextFrame : {true, false}) {
    SCOPED_TRACE(nextFrame ? "next frame" : "engine destroyed");
    const std::thread::id mainThread = std::this_thread::get_id();
    // The shared state is declared before the world, because the handler and the presenter's
    // destructor use it until the world is gone.
    std::mutex mutex;
    std::condition_variable changed;
    bool shutDown = false;
    bool networkGone = false;
    std::optional<std::thread::id> screenGoneOn;
    {
      platform::AdNetworkSettings settings;
      settings.latencySeconds = 0.01;
      AdWorld ads(settings, /*onMainThread=*/false);
      ads.screen->onDestroyed = [&] {
        std::lock_guard lock(mutex);
        screenGoneOn = std::this_thread::get_id();
        changed.notify_all();
      };
      ads.network.Initialize([&](auto) {
        // This runs on the worker, a thread that cannot join itself and must not take down the
        // screen. Both jobs have to wait for the main thread.
        ads.network.Shutdown();
        std::unique_lock lock(mutex);
        shutDown = true;
        changed.notify_all();
        // The handler returns only once the main thread has let go of the screen, or of the
        // whole network: a worker that then went back into the network would read freed memory.
        changed.wait_for(lock, std::chrono::seconds(20),
                         [&] { return networkGone || (screenGoneOn && *screenGoneOn == mainThread); });
      });
      {
        std::unique_lock lock(mutex);
        // The main thread goes on only when the worker has returned from Shutdown and still sits
        // in its handler. Both ways of letting go are thus tried while that thread is busy.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return shutDown; }));
      }
      if (nextFrame) {
        ads.world.RunFrame();
        // Taken only after the frame: the presenter's destructor locks the same mutex from within
        // RunFrame, so holding it during the frame would deadlock.
        std::lock_guard lock(mutex);
        EXPECT_TRUE(screenGoneOn.has_value());
      }
    }
    {
      std::lock_guard lock(mutex);
      // Set once the world is gone, so a handler that is still waiting can return without sitting
      // out its 20 seconds.
      networkGone = true;
    }
    changed.notify_all();
    std::lock_guard lock(mutex);
    ASSERT_TRUE(screenGoneOn.has_value());
    // The overlays are the engine's widgets: only the main thread may take them down.
    EXPECT_EQ(*screenGoneOn, mainThread);
  }
}

TEST(AdNetworkShutdown, ATaskThatStopsTheWorkerAsItIsReleasedLeavesTheJoinToItsOwner) {
  // As when a finished task held the last share of the network's core.
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  auto worker = std::make_unique<platform::AdWorker>();
  // A shared_ptr built with a deleter calls it even for a null pointer. It serves here as a hook
  // that runs on whichever thread drops the last share.
  std::shared_ptr<void> lastShare(nullptr, [&](void*) {
    worker->Stop();
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  });
  // The task does nothing itself. Moving the only share into it means that its release after
  // running triggers Stop on the worker's own thread, where joining would mean waiting for itself.
  worker->Post(platform::AdWorker::Clock::now(), [share = std::move(lastShare)] {});
  bool releasedInTime = false;
  {
    std::unique_lock lock(mutex);
    releasedInTime = changed.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
  }
  if (!releasedInTime) {
    ADD_FAILURE() << "the worker hung releasing its finished task";
    (void)worker.release();  // it cannot be joined: left behind rather than hang the test
    return;
  }
  EXPECT_TRUE(worker->started());  // the thread waits to be joined by its owner
  // Posted after the stop, so it must not run. The reset that follows destroys the worker from the
  // owning thread, which leaves a wrongly accepted task no later chance to go unnoticed.
  worker->Post(platform::AdWorker::Clock::now(), [] { ADD_FAILURE() << "a task ran after the stop"; });
  worker.reset();
}

TEST(AdNetworkShutdown, HandlersReplacedWhileTheWorkerRaises) {
  platform::AdNetworkSettings settings;
  settings.latencySeconds = 0.01;
  AdWorld ads(settings, /*onMainThread=*/false);
  std::atomic<int> loaded{0};
  auto banner = ads.network.CreateBannerView("standin-test/banner", AdSize::Banner(), AdPosition::Top);
  for (int i = 0; i < 50; ++i) banner->LoadAd({});
  // Replaced over and over while the worker raises the loads.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Runs without a pause so that replacements overlap the worker's calls as often as possible. The
  // deadline ends the loop if a load goes missing.
  while (loaded < 50 && std::chrono::steady_clock::now() < deadline) {
    platform::BannerEvents handlers;
    // Captures only the counter, as the handlers object lives for a single round while the worker
    // may still be calling a copy from an earlier one.
    handlers.loaded = [&loaded] { ++loaded; };
    banner->SetEvents(handlers);
  }
  // Every set of handlers feeds the same counter, so the total must be exact: fewer would mean
  // that a load fell between two sets, more that one was raised twice.
  EXPECT_EQ(loaded, 50);
}

}  // namespace
