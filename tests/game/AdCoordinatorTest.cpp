// The ad coordinator on the stand-in network: its start-up, the staggered loads in game
// time, test and production ids, a failed initialisation, the interstitial gate, a second
// coordinator, the consent flow, the inspector, and the thread every result arrives on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/ActivityCounter.h"
#include "ads/GoogleUmpController.h"
#include "platform/Log.h"
#include "platform/input/ScriptedInputSource.h"
#include "tests/game/AdRig.h"

namespace {

using platform::AdFormat;
using platform::AdOutcome;

/// A test world on the stand-in network with the game's ad layer not yet started.
class AdCoordinatorTest : public ::testing::Test {
 protected:
  // Builds a fresh world and a rig over it. Cases that loop call this once a pass, and each call
  // starts with an empty log count, no requests and a coordinator that has not run.
  void Make(platform::AdNetworkSettings settings = AdRig::Settings(), AdSettings game = AdRig::TestSettings()) {
    // The rig goes first because it holds references to the world and to the network inside it.
    rig.reset();
    world.reset();
    platform::EngineConfig config;
    config.ads = AdRig::Network(std::move(settings));
    world = std::make_unique<platform::TestWorld>(std::move(config));
    // `true, false` builds the coordinator object but leaves it dormant, so a case can script
    // outcomes or look at the network before the start-up begins.
    rig = std::make_unique<AdRig>(*world, true, false, std::move(game));
  }
  void TearDown() override {
    rig.reset();
    world.reset();
    platform::Log::SetEnabled(true);  // a production-ads case switches it off for the process
  }

  // Counts lines in the current world, so a count starts again from zero after each Make().
  int Logged(std::string_view line) const { return world->CountLogged(line); }
  std::vector<platform::StandInRequest> Requests() const { return rig->network.requests(); }
  GoogleAdMobController& ads() const { return *rig->coordinator; }
  double Now() const { return world->time().frameTime(); }
  /// Runs frames until `done` or `seconds` of real time; says whether `done` held.
  bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
    // The limit is real time, so the wait also ends when the time scale is 0 and game time stands
    // still.
    const double until = world->time().realtimeSinceStartup() + seconds;
    while (!done() && world->time().realtimeSinceStartup() < until) world->RunFrame();
    // Asked once more after the loop, so a condition met by the very last frame still counts.
    // `done` must therefore bear being called again.
    return done();
  }

  std::unique_ptr<platform::TestWorld> world;
  // Declared after `world` so that it is destroyed before it, the same order Make() and TearDown()
  // keep.
  std::unique_ptr<AdRig> rig;
};

TEST_F(AdCoordinatorTest, StartUpSetsTheOptionsAndTheTestDevicesThenInitialisesOnce) {
  Make();
  EXPECT_FALSE(rig->network.deliversEventsOnMainThread()) << "the object is dormant until activated";
  rig->object->SetActive(true);
  world->RunFrame();
  EXPECT_TRUE(rig->network.deliversEventsOnMainThread());
  EXPECT_TRUE(rig->network.pausesAppWhileFullScreenOnIos());
  // "SIMULATOR" comes first and the device id from the shipped settings second. The consent
  // controller is expected to hold the same list, so a change of id touches both cases.
  EXPECT_EQ(rig->network.requestConfiguration().testDeviceIds,
            (std::vector<std::string>{"SIMULATOR", "5e717385ec13faae215c4a73ecc1e230"}));
  EXPECT_EQ(GoogleAdMobController::Instance.get(), &ads());
  EXPECT_EQ(Logged("Initialising the ad network."), 1);

  // The network answers after its latency of 0.1 s, so frames have to run before the result can be
  // seen.
  ASSERT_TRUE(RunUntil([&] { return GoogleAdMobController::IsInitialized(); }));
  EXPECT_EQ(Logged("Adapter StandInAdapter is Ready"), 1);
  // One adapter that is not ready does not hold back the initialisation as a whole.
  EXPECT_EQ(Logged("Adapter StandInMediationLantern is NotReady"), 1);
  EXPECT_EQ(Logged("The ad network is initialised."), 1);
  EXPECT_EQ(Logged("Updating consent information."), 1) << "asked at once";

  // Shown again (as after a scene change): the start-up does not run a second time.
  rig->object->SetActive(false);
  rig->object->SetActive(true);
  // That is 3.5 s of game time, longer than the whole staggered start-up, so a second round would
  // have shown itself by now.
  world->AdvanceGameTime(AdRig::kStartUpSeconds + 1);
  EXPECT_EQ(Logged("Initialising the ad network."), 1);
  EXPECT_EQ(Logged("Updating consent information."), 1);
  // Hiding and showing the coordinator's own object must not feed the interstitial gate's counter.
  EXPECT_EQ(ads().activityCounter, 0);
}

TEST_F(AdCoordinatorTest, LoadsGoOutHalfASecondOfGameTimeApartAndWaitWhileTimeStands) {
  // The first pass measures the spacing in running time. The second holds time at 0 through the
  // initialisation, then releases it and measures again.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Make();
    world->time().SetTimeScale(scale);
    rig->object->SetActive(true);
    // This also has to succeed at scale 0: the network's latency runs on real time, and just the
    // waits between loads are game time.
    ASSERT_TRUE(RunUntil([&] { return GoogleAdMobController::IsInitialized(); }));
    const double initialisedAt = Now();
    if (scale == 0) {
      // Three real seconds exceed the 2 s that all four loads need, so a wait counted in real time
      // would have sent every request.
      world->AdvanceRealTime(3);
      EXPECT_TRUE(Requests().empty()) << "the waits are game time: nothing loads while time stands";
      world->time().SetTimeScale(1);
    }
    // Game time at which each request went out: banner, rectangle, interstitial, video.
    std::vector<double> sentAt;
    // In the stopped pass the waits are measured from the moment time is released, not from the
    // initialisation.
    const double waitedFrom = scale == 0 ? Now() : initialisedAt;
    // Five game seconds bound the loop if a request never goes out. The size check below then
    // reports the shortfall.
    while (sentAt.size() < 4 && Now() < waitedFrom + 5) {
      world->RunFrame();
      while (sentAt.size() < Requests().size()) sentAt.push_back(Now() - waitedFrom);
    }
    ASSERT_EQ(Requests().size(), 4u);
    // The rectangle is requested as an ordinary banner, so the first two entries share a format
    // and, with test ads, a unit id as well.
    const std::vector<AdFormat> order = {AdFormat::Banner, AdFormat::Banner, AdFormat::Interstitial,
                                         AdFormat::Rewarded};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(Requests()[i].format, order[i]) << i;
      // The requests are due at 0.5, 1.0, 1.5 and 2.0 s. They are noticed once a frame, so the
      // tolerance is 0.025 s, one and a half frames at 60 a second.
      EXPECT_NEAR(sentAt[i], 0.5 * static_cast<double>(i + 1), 1.5 / 60) << "request " << i;
    }
    EXPECT_EQ(Requests()[0].adUnitId, "standin-test/banner");
    EXPECT_EQ(Requests()[2].adUnitId, "standin-test/interstitial");
    EXPECT_EQ(Requests()[3].adUnitId, "standin-test/rewarded");
  }
}

TEST_F(AdCoordinatorTest, TestAdsKeepTheTestUnitsAndTheLogWhileProductionSwitchesBoth) {
  for (bool testAds : {true, false}) {
    SCOPED_TRACE(testAds);
    AdSettings game = AdRig::TestSettings();
    // The two passes differ in this flag alone. The production ids are present in both, so the
    // first pass also shows that they are left unused.
    game.testAds = testAds;
    Make(AdRig::Settings(), game);
    rig->object->SetActive(true);
    world->RunFrame();
    // The coordinator sets the process-wide log switch as it starts, before the network has
    // answered.
    EXPECT_EQ(platform::Log::Enabled(), testAds);
    // Presses the consent button and runs out the staggered waits, so all four requests are on
    // record when the ids are read.
    rig->StartUp();
    std::vector<std::string> units;
    for (const auto& request : Requests()) units.push_back(request.adUnitId);
    if (testAds) {
      EXPECT_EQ(units, (std::vector<std::string>{"standin-test/banner", "standin-test/banner",
                                                 "standin-test/interstitial", "standin-test/rewarded"}));
      // The standard banner and the rectangle write the same line, hence two.
      EXPECT_EQ(Logged("Loading banner ad."), 2);
    } else {
      EXPECT_EQ(units, (std::vector<std::string>{"quellstone-parking/banner-top", "quellstone-parking/banner-rect",
                                                 "quellstone-parking/interstitial", "quellstone-parking/rewarded"}));
      EXPECT_EQ(Logged("Initialising the ad network."), 0) << "nothing written from the switch on";
      EXPECT_EQ(Logged("Loading banner ad."), 0);
    }
    platform::Log::SetEnabled(true);
  }
}

TEST_F(AdCoordinatorTest, WithoutAnInitialisationStatusNothingLoadsAndEveryShowOnlyLogs) {
  platform::AdNetworkSettings settings = AdRig::Settings();
  settings.initFails = true;
  Make(settings);
  rig->object->SetActive(true);
  // Ten times the latency, so the failed answer has certainly arrived.
  world->AdvanceRealTime(1);
  EXPECT_EQ(Logged("The ad network failed to initialise."), 1);
  // Long enough for the full stagger, so empty requests mean that no load was started, not that
  // one is still waiting.
  world->AdvanceGameTime(AdRig::kStartUpSeconds + 1);
  EXPECT_FALSE(GoogleAdMobController::IsInitialized());
  EXPECT_EQ(Logged("Updating consent information."), 0) << "no consent request";
  EXPECT_TRUE(Requests().empty()) << "no loads";

  // Neither callback may run when its ad cannot be shown: a reward must not be granted for a video
  // nobody saw.
  int callbacks = 0;
  ads().ShowInterstitialAd([&] { ++callbacks; });
  ads().ShowRewardedAd([&] { ++callbacks; });
  ads().ShowAdmobBanner();
  ads().ShowRectBannerAd();
  world->AdvanceRealTime(2);
  EXPECT_EQ(Logged("Interstitial ad is not ready yet."), 1);
  EXPECT_EQ(Logged("Rewarded ad is not ready yet."), 1);
  EXPECT_EQ(Logged("Showing banner view."), 0) << "no banner was ever made";
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(rig->FullScreenShowing());
}

TEST_F(AdCoordinatorTest, TheGateOpensFromACounterOfThreeWithAnInterstitialReady) {
  struct Case {
    int activations;
    bool filled;
    bool open;
  };
  // The gate needs both a count of at least three and a loaded interstitial. Two with an ad stays
  // shut, three without one stays shut, three with one opens, and five shows that the limit is a
  // minimum, not an exact match.
  for (const Case& c : {Case{2, true, false}, Case{3, false, false}, Case{3, true, true}, Case{5, true, true}}) {
    SCOPED_TRACE(std::to_string(c.activations) + (c.filled ? " filled" : " not filled"));
    Make();
    // Scripted before activation, because the interstitial's load goes out during StartUp() and
    // takes its outcome then.
    if (!c.filled) rig->network.Script(AdFormat::Interstitial, AdOutcome::NoFill);
    rig->object->SetActive(true);
    rig->StartUp();
    // A screen that carries the counter, shown and put away as a player moves about.
    platform::GameObject& screen = world->engine().CreateObject("CountedScreen");
    // Put away before the counter is added, so that the activations in the loop below are the ones
    // counted.
    screen.SetActive(false);
    screen.AddComponent<ActivityCounter>();
    for (int i = 0; i < c.activations; ++i) {
      screen.SetActive(true);
      world->RunFrame();
      screen.SetActive(false);
    }
    EXPECT_EQ(ads().activityCounter, c.activations);
    EXPECT_EQ(ads().CanShowInerAdActivityCounter(), c.open);
    ads().activityCounter = 0;  // as the menu does before its interstitial
    // The interstitial is still held here, so the counter alone shuts the gate.
    EXPECT_FALSE(ads().CanShowInerAdActivityCounter());
  }
}

TEST_F(AdCoordinatorTest, ASecondCoordinatorRemovesItselfAndTheFirstStaysInCharge) {
  Make();
  rig->object->SetActive(true);
  rig->StartUp();
  platform::GameObject& second = CreateAdCoordinatorObject(world->engine(), AdRig::TestSettings());
  second.SetActive(true);
  // Gives the second coordinator time to start, notice the first and be removed.
  world->RunFrames(2);
  EXPECT_EQ(second.GetComponent<GoogleAdMobController>(), nullptr);
  EXPECT_NE(second.GetComponent<RewardedAdController>(), nullptr) << "only the coordinator goes";
  EXPECT_EQ(GoogleAdMobController::Instance.get(), &ads());
  EXPECT_EQ(Logged("Initialising the ad network."), 1);
  EXPECT_EQ(Requests().size(), 4u) << "no second round of loads";
}

TEST_F(AdCoordinatorTest, LogEventWritesNothingWithoutAnAnalyticsBackEnd) {
  Make();
  rig->object->SetActive(true);
  rig->StartUp();
  // Drops the start-up's lines, so whatever remains would come from LogEvent().
  world->ClearLog();
  ads().LogEvent("level_start3");
  EXPECT_TRUE(world->logLines().empty());
}

TEST_F(AdCoordinatorTest, TheInspectorOpensOverTheGameAndIsRefusedUnderAFullScreenAd) {
  Make();
  rig->object->SetActive(true);
  rig->StartUp();
  // F12 opens it, as whoever looks after the ads does on a desktop build.
  world->input().KeyDown(platform::Key::F12);
  // The key is held across one frame so that the game's input check sees it go down.
  world->RunFrame();
  world->input().KeyUp(platform::Key::F12);
  EXPECT_EQ(Logged("Opening ad Inspector."), 1);
  world->RunFrame();
  ASSERT_NE(rig->Find("InspectorCloseButton"), nullptr);
  world->Press(*rig->Find("InspectorCloseButton"));
  world->RunFrame();
  EXPECT_EQ(Logged("Ad Inspector opened successfully."), 1);

  ads().ShowRewardedAd([] {});
  // The video has to be on the screen before the inspector is asked for, or there would be nothing
  // to refuse it.
  world->RunFrame();
  ads().OpenAdInspector();
  world->RunFrame();
  // Still the one line from the first opening, since the log was not cleared in between.
  EXPECT_EQ(world->CountLogged("Ad Inspector opened successfully."), 1);
  bool refused = false;
  for (const std::string& line : world->logLines()) {
    // `rfind` from position 0 tests for a prefix; the error text after it is left open.
    refused |= line.rfind("Ad Inspector failed to open with error: ", 0) == 0;
  }
  EXPECT_TRUE(refused);
}

// ---------------------------------------------------------------------------------------
// Consent

class AdConsentTest : public AdCoordinatorTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's consent file.
    folder = std::filesystem::temp_directory_path() / ("parking-consent-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The world and its network go before the folder that holds their consent file.
    AdCoordinatorTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  /// A run of the game whose consent answer is kept in `folder`, up to the consent step.
  void Run() {
    platform::AdNetworkSettings settings = AdRig::Settings();
    // The one thing carried from run to run: Make() replaces the world, the network and the
    // coordinator.
    settings.consentFile = folder / "consent.json";
    Make(settings);
    rig->object->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return Logged("Updating consent information.") == 1; }));
    // Four latencies, 0.4 s, cover the consent update and the form load that follows its answer.
    world->AdvanceRealTime(AdRig::kLatencySeconds * 4);
  }

  std::filesystem::path folder;
};

TEST_F(AdConsentTest, RequiredConsentShowsTheFormAndAnAnswerKeptAcrossRunsLoadsNoForm) {
  Run();
  EXPECT_EQ(Logged("Consent information updated to Required. You may load the consent form."), 1);
  EXPECT_EQ(Logged("Loading consent form."), 1);
  EXPECT_EQ(Logged("Consent form is loaded and is ready to show."), 1);
  ASSERT_NE(rig->Find("DoNotConsentButton"), nullptr);
  // Refusing is an answer too: the next run finds the status Obtained, not Required.
  world->Press(*rig->Find("DoNotConsentButton"));
  world->RunFrame();
  EXPECT_EQ(Logged("consent form shown"), 1);

  Run();  // the next run of the game
  EXPECT_EQ(Logged("Consent information updated to Obtained. You may load the consent form."), 1);
  EXPECT_EQ(Logged("Loading consent form."), 0) << "an answer on record loads no form";
  EXPECT_EQ(rig->Find("DoNotConsentButton"), nullptr);

  GoogleUmpController& consent = *ads().umpConsentController;
  consent.ResetConsentInformation();
  EXPECT_EQ(Logged("Consent information has been reset."), 1);
  // The start-up asks for consent just once, so after a reset the update has to be requested by
  // hand.
  consent.UpdateConsentInformation();
  world->AdvanceRealTime(AdRig::kLatencySeconds * 4);
  // This run had logged Obtained before, so the single Required line comes from the update after
  // the reset.
  EXPECT_EQ(Logged("Consent information updated to Required. You may load the consent form."), 1);
  EXPECT_NE(rig->Find("ConsentButton"), nullptr) << "asked again after the reset";
  EXPECT_EQ(consent.testDeviceIds(), (std::vector<std::string>{"SIMULATOR", "5e717385ec13faae215c4a73ecc1e230"}));
}

// ---------------------------------------------------------------------------------------
// Threads

TEST_F(AdCoordinatorTest, EveryResultAndCallbackRunsOnTheMainThread) {
  const std::thread::id main = std::this_thread::get_id();
  Make();
  // Every handler of the slots and the coordinator writes a line: note the thread of each.
  auto threads = std::make_shared<std::map<std::string, std::thread::id>>();
  // SetSink() hands back the sink it replaces. Taking it out first lets the recording sink pass
  // every line on to it.
  platform::Log::Sink collect = platform::Log::SetSink(nullptr);
  platform::Log::SetSink([threads, collect](platform::LogLevel level, std::string_view line) {
    (*threads)[std::string(line)] = std::this_thread::get_id();
    collect(level, line);
  });
  // Activated after the sink is in place, so the lines of the start-up are recorded too.
  rig->object->SetActive(true);
  rig->StartUp();
  std::vector<std::thread::id> callbacks;
  ads().ShowInterstitialAd([&] { callbacks.push_back(std::this_thread::get_id()); });
  world->RunFrame();
  ASSERT_TRUE(rig->WatchToTheEndAndClose());
  ads().ShowRewardedAd([&] { callbacks.push_back(std::this_thread::get_id()); });
  world->RunFrame();
  ASSERT_TRUE(rig->WatchToTheEndAndClose());
  // Each close asks for the next ad; waiting here puts the results of those loads through the
  // recorder as well.
  rig->LetTheNextAdLoad();
  platform::Log::SetSink(collect);

  EXPECT_EQ(callbacks, (std::vector<std::thread::id>{main, main}));
  for (const char* line : {"The ad network is initialised.", "Consent form is loaded and is ready to show.",
                           "Interstitial ad full screen content opened.", "Interstitial ad full screen content closed.",
                           "Rewarded ad full screen content closed.", "Rewarded ad recorded an impression."}) {
    // Must hold before `at()` below, which throws on a missing key. It also proves that the line
    // was written, which the sweep over all lines cannot.
    ASSERT_EQ(threads->count(line), 1u) << line;
    EXPECT_EQ(threads->at(line), main) << line;
  }
  for (const auto& [line, thread] : *threads) EXPECT_EQ(thread, main) << line;
}

}  // namespace
