#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScenes.h"
#include "level/CoinFlight.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/LevelCompletePanel.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "tests/game/AdRig.h"

namespace {

constexpr int kCoinsBefore = 1000;

/// The play scene with a balance saved, played to the level-complete panel.
struct WonLevel {
  std::unique_ptr<platform::TestWorld> world;
  std::unique_ptr<AdRig> ads;

  /// With `withAds`, the game's ad layer runs and the third level is won, which shows an
  /// interstitial over the panel.
  explicit WonLevel(bool withAds = false) {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    if (withAds) config.ads = AdRig::Network();
    world = std::make_unique<platform::TestWorld>(std::move(config));
    if (withAds) {
      ads = std::make_unique<AdRig>(*world);
      world->store().SetInt("currentlevel", 2);
      world->store().SetInt("maxunlockedLevels", 2);
    }
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);
    world->store().SetInt("coins", kCoinsBefore);
    level().StartFillingParkingBar();
    while (!level().IsGameCompleted()) world->RunFrame();
    world->RunFrame();  // the panel starts and pays
  }
  GameManager& level() { return *GameManager::instance; }
  CoinFlight& flight() { return *level().gameCompleteCanvas->GetComponent<CoinFlight>(); }
  int reward() { return level().gameCompleteCanvas->GetComponent<LevelCompletePanel>()->Reward(); }
  int saved() { return world->store().GetInt("coins"); }
  int counter() { return std::stoi(flight().counter->text); }
  int coinsInTheAir() {
    int flying = 0;
    for (const platform::GameObject* coin : flight().coins) flying += coin->activeInHierarchy() ? 1 : 0;
    return flying;
  }
  core::Vector2 CentreOf(const platform::GameObject& widget) { return platform::UiFrameOf(widget).rect.center(); }
};

// The coins are paid before the show starts, and the counter starts from the balance
// before them; each coin that lands ticks it up, and it ends at the saved balance. It runs
// on unscaled time: a game that stops time under a panel does not stop the coins.
TEST(CoinFlight, CoinsFlyToTheCounterWhichTicksUpToTheSavedBalance) {
  for (const float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(timeScale));
    WonLevel won;
    const int total = kCoinsBefore + won.reward();
    ASSERT_GT(won.reward(), 0);
    EXPECT_EQ(won.saved(), total) << "paid when the panel showed, not by the show";
    EXPECT_EQ(won.counter(), kCoinsBefore);
    won.world->time().SetTimeScale(timeScale);

    std::vector<int> shown{won.counter()};
    int mostInTheAir = 0;
    const platform::GameObject& firstCoin = *won.flight().coins.front();
    std::vector<core::Vector2> firstCoinPath;
    for (int frame = 0; frame < 240 && !won.flight().IsFinished(); ++frame) {
      won.world->RunFrame();
      EXPECT_EQ(won.saved(), total) << "the show never touches the saved coins";
      if (won.counter() != shown.back()) shown.push_back(won.counter());
      mostInTheAir = std::max(mostInTheAir, won.coinsInTheAir());
      if (firstCoin.activeInHierarchy()) firstCoinPath.push_back(won.CentreOf(firstCoin));
    }
    ASSERT_TRUE(won.flight().IsFinished()) << "every coin lands within four seconds";
    EXPECT_EQ(won.counter(), total);
    EXPECT_EQ(won.coinsInTheAir(), 0);
    EXPECT_GE(mostInTheAir, 2) << "a handful in the air at once, not one by one";
    EXPECT_EQ(shown.size(), won.flight().coins.size() + 1) << "one tick per coin landing";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the counter only goes up";

    ASSERT_GE(firstCoinPath.size(), 3u);
    const core::Vector2 from = won.CentreOf(*won.flight().from);
    const core::Vector2 to = won.CentreOf(*won.flight().to);
    const float journey = (to - from).magnitude();
    EXPECT_LT((firstCoinPath.front() - from).magnitude(), journey * 0.2f) << "it leaves the panel's coin figure";
    EXPECT_LT((firstCoinPath.back() - to).magnitude(), journey * 0.2f) << "and lands on the counter";
    // The arc: halfway it is off the straight line between them.
    const core::Vector2 middle = firstCoinPath[firstCoinPath.size() / 2];
    const core::Vector2 line = (to - from) / journey;
    const core::Vector2 off = (middle - from) - line * core::Vector2::Dot(middle - from, line);
    EXPECT_GT(off.magnitude(), journey * 0.05f) << "the coins fly along an arc";
  }
}

// A press ends the show at once and still does what it was for.
TEST(CoinFlight, AButtonPressedMidFlightLandsEveryCoinAndWorksAtOnce) {
  for (const char* button : {"NextButton", "ReplayButton", "HomeButton"}) {
    SCOPED_TRACE(button);
    WonLevel won;
    const int total = won.saved();
    won.world->AdvanceRealTime(0.8);  // popped in, the first coins in the air
    ASSERT_TRUE(won.flight().IsFlying());
    ASSERT_GT(won.coinsInTheAir(), 0);
    ASSERT_LT(won.counter(), total);
    won.world->Press(*won.world->engine().Find(button));
    EXPECT_TRUE(won.flight().IsFinished());
    EXPECT_EQ(won.counter(), total);
    EXPECT_EQ(won.coinsInTheAir(), 0);
    EXPECT_EQ(won.saved(), total);
    EXPECT_TRUE(won.level().loadingCanvas->activeSelf()) << "the press went on to its button";
  }
}

// The interstitial of a win covers the panel as it shows: the coins wait for it to close,
// so the player sees them fly, and the press that closes the ad is not a press on the panel.
TEST(CoinFlight, WaitsForTheInterstitialOverThePanel) {
  WonLevel won(true);
  ASSERT_TRUE(won.ads->FullScreenShowing());
  won.world->AdvanceRealTime(0.4);  // the ad's close is not offered yet
  EXPECT_EQ(won.coinsInTheAir(), 0);
  EXPECT_EQ(won.counter(), kCoinsBefore);
  ASSERT_TRUE(won.ads->WatchToTheEndAndClose());
  EXPECT_FALSE(won.flight().IsFinished()) << "closing the ad does not skip the coins";
  won.world->AdvanceRealTime(0.8);
  EXPECT_GT(won.coinsInTheAir(), 0) << "they fly once the panel is in sight";
  won.world->AdvanceRealTime(2.0);
  EXPECT_TRUE(won.flight().IsFinished());
  EXPECT_EQ(won.counter(), won.saved());
}

}  // namespace
