// The main thread's share of the ad step: a frame in which nothing arrives, against one in
// which a load result or a closed ad is raised. The worker has finished its part before the
// frame (as it has in the game, 0.4 s after the request), so the figures are main-thread time.
// Then whole frames of the play scene with the game's ad code: the frame in which an ad
// arrives against the frames before it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "ads/GoogleAdMobController.h"
#include "ads/RectBannerViewController.h"
#include "ads/RewardedAdController.h"
#include "app/AdsForRun.h"
#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/standin/StandInAdNetwork.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A screen that puts a full-screen ad up at once and closes it when told.
class InstantScreen : public platform::AdPresenter {
 public:
  void ShowBanner(int, platform::AdSize, platform::AdPosition, const platform::AdCreative&,
                  std::function<void()>) override {}
  void HideBanner(int) override {}
  void RemoveBanner(int) override {}
  bool ShowFullScreen(platform::FullScreenShow show) override {
    if (show.onOpened) show.onOpened();
    up = std::move(show);
    return true;
  }
  bool IsCoveringScreen() const override { return up.has_value(); }
  bool ShowConsentForm(std::function<void(bool)>) override { return false; }
  bool ShowInspector(std::vector<std::string>, std::function<void()>) override { return false; }
  void SetViewer(platform::AdViewer) override {}
  void Update(double) override {}
  void Close() {
    auto closing = std::move(up);
    up.reset();
    if (closing && closing->onClosed) closing->onClosed();
  }

  std::optional<platform::FullScreenShow> up;
};

/// A network as the game runs it: events on the main thread, a banner shown, a screen.
struct Network {
  Network() {
    auto owned = std::make_unique<InstantScreen>();
    screen = owned.get();
    ads.SetPresenter(std::move(owned));
    ads.SetDeliverEventsOnMainThread(true);
    banner = ads.CreateBannerView("standin-test/banner", platform::AdSize::Banner(), platform::AdPosition::Top);
    banner->LoadAd({});
    banner->Show();
    Step(1);
  }
  void Step(double seconds) {
    now += seconds;
    ads.DeliverQueuedEvents(now);
  }
  /// Lets the worker finish what it was given, outside the timed part.
  static void LetWorkerFinish() { std::this_thread::sleep_for(std::chrono::microseconds(300)); }

  platform::StandInAdNetwork ads;
  InstantScreen* screen = nullptr;
  std::shared_ptr<platform::BannerView> banner;
  double now = 0;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_AdStepNothingArrives(benchmark::State& state) {
  Network network;
  for (auto _ : state) {
    const auto start = Clock::now();
    network.Step(1.0 / 60);
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
}
BENCHMARK(BM_AdStepNothingArrives)->UseManualTime()->Iterations(3000);

void BM_AdStepALoadResultArrives(benchmark::State& state) {
  Network network;
  std::shared_ptr<platform::InterstitialAd> held;
  for (auto _ : state) {
    network.ads.LoadInterstitial("standin-test/interstitial", {}, [&held](auto ad, auto) { held = std::move(ad); });
    Network::LetWorkerFinish();
    const auto start = Clock::now();
    network.Step(0.5);
    state.SetIterationTime(Seconds(Clock::now() - start));
    benchmark::DoNotOptimize(held);
  }
}
BENCHMARK(BM_AdStepALoadResultArrives)->UseManualTime()->Iterations(3000);

void BM_AdStepACloseArrives(benchmark::State& state) {
  Network network;
  int closes = 0;
  for (auto _ : state) {
    std::shared_ptr<platform::InterstitialAd> ad;
    network.ads.LoadInterstitial("standin-test/interstitial", {}, [&ad](auto loaded, auto) { ad = std::move(loaded); });
    Network::LetWorkerFinish();
    network.Step(0.5);
    platform::FullScreenEvents events;
    events.fullScreenClosed = [&closes] { ++closes; };
    ad->SetEvents(events);
    ad->Show();
    network.Step(1.0 / 60);  // opened, impression, paid
    network.screen->Close();
    const auto start = Clock::now();
    network.Step(1.0 / 60);
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
  if (closes != static_cast<int>(state.iterations())) state.SkipWithError("a close was not raised");
}
BENCHMARK(BM_AdStepACloseArrives)->UseManualTime()->Iterations(3000);

}  // namespace

namespace {

/// The play scene of a level with the ads up as in the game (the coordinator started, the
/// consent answered by the simulated viewer), its log quiet.
struct PlayWithAds {
  PlayWithAds() {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    AdsForRun ads;
    config.ads = ads.MakeNetwork();
    engine = std::make_unique<platform::Engine>(std::move(config));
    engine->store().SetInt("currentlevel", 4);
    previousSink = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    (void)BringUpAdsAsTheBootSceneDoes(*engine);
    (void)engine->LoadSceneAsync(kPlayScene);
    engine->RunFrames(60);
    coordinator = GoogleAdMobController::Instance.get();
  }
  ~PlayWithAds() {
    engine.reset();
    platform::Log::SetSink(previousSink);
  }

  /// One frame of the game, its wall time on the main thread (s).
  double TimedFrame() {
    const auto start = Clock::now();
    engine->RunFrame();
    return Seconds(Clock::now() - start);
  }

  std::unique_ptr<platform::Engine> engine;
  GoogleAdMobController* coordinator = nullptr;
  platform::Log::Sink previousSink;
};

/// Times frames of `play` after `ask` until `arrived`: the last one (the arrival frame) is
/// the benchmark's time, the others count as ordinary frames ("ordinary_us", their mean).
template <class Ask, class Arrived>
void TimeArrivals(benchmark::State& state, PlayWithAds& play, Ask ask, Arrived arrived) {
  double ordinary = 0;
  long long ordinaryFrames = 0;
  for (auto _ : state) {
    ask();
    double last = 0;
    while (!arrived()) {
      if (last > 0) {
        ordinary += last;
        ++ordinaryFrames;
      }
      last = play.TimedFrame();
    }
    state.SetIterationTime(last);
  }
  state.counters["ordinary_us"] = ordinaryFrames ? ordinary / static_cast<double>(ordinaryFrames) * 1e6 : 0;
}

// Whole frames of the play scene: the frame in which a new rewarded video's load result
// arrives (the slot registers its handlers) against the frames before it.
void BM_PlayFrameARewardedLoadArrives(benchmark::State& state) {
  PlayWithAds play;
  RewardedAdController& slot = *play.coordinator->rewardedAdController;
  TimeArrivals(
      state, play, [&slot] { slot.LoadAd(); }, [&slot] { return slot.IsRewardedLoaded(); });
}
BENCHMARK(BM_PlayFrameARewardedLoadArrives)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

// The frame in which the rectangle banner's load result arrives and the banner is drawn for
// the first time (its widgets built, its impression and paid events raised), against the
// frames before it.
void BM_PlayFrameABannerArrivesAndShows(benchmark::State& state) {
  PlayWithAds play;
  RectBannerViewController& slot = *play.coordinator->rectBannerViewController;
  TimeArrivals(
      state, play,
      [&slot] {
        slot.DestroyAd();
        slot.LoadAd();
        slot.ShowAd();
      },
      [&slot] { return slot.bannerView()->GetResponseInfo().has_value(); });
}
BENCHMARK(BM_PlayFrameABannerArrivesAndShows)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
