#include <gtest/gtest.h>

#include <memory>

#include "app/AdsForRun.h"
#include "app/DesktopRunner.h"
#include "app/GameScenes.h"
#include "app/StressRun.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "progression/ProgressKeys.h"
#include "vehicle/SimpleCarController.h"

namespace {

TEST(StressRun, BumpsTheWallReversesWinsAndReplaysFromTheWinPanel) {
  // The run the frame figures are measured on, played headless as the drawn run plays it:
  // every kind of play frame must come by, or the figures measure less than they claim.
  DesktopRunOptions options;
  StressRun::Prepare(options);
  ASSERT_TRUE(options.level);
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared(), options.playSceneExtras);
  config.store = std::make_unique<platform::MemoryKeyValueStore>();
  config.store->SetInt(ProgressKeys::CurrentLevel.name, *options.level);
  config.inputSource = std::move(options.inputSource);
  config.ads = AdsForRun{}.MakeNetwork();
  platform::Engine engine(std::move(config));
  (void)BringUpAdsAsTheBootSceneDoes(engine);
  (void)engine.LoadSceneAsync(kPlayScene);

  int wins = 0, reloads = 0, hitsBeforeAWin = 0, reversingFrames = 0;
  bool wasCompleted = false;
  for (int frame = 0; frame < StressRun::kFrames; ++frame) {
    engine.RunFrame();
    ASSERT_TRUE(options.afterFrame(engine));
    const GameManager* level = GameManager::instance.get();
    if (!level) continue;  // between a level's removal and the next one's start
    const bool completed = level->IsGameCompleted();
    if (completed && !wasCompleted) {
      ++wins;
      if (level->currentHitIndex > 0) ++hitsBeforeAWin;
    }
    if (!completed && wasCompleted) ++reloads;  // a fresh level after the win panel
    wasCompleted = completed;
    const SimpleCarController* car = SimpleCarController::instance.get();
    if (car && car->reversecamera && car->reversecamera->isActiveAndEnabled()) ++reversingFrames;
  }
  EXPECT_GE(wins, 2) << "the level is won again after the win panel's Replay";
  EXPECT_GE(reloads, 1) << "the win panel's Replay reloads the level";
  EXPECT_EQ(hitsBeforeAWin, wins) << "each play bumps the wall before it parks";
  EXPECT_GT(reversingFrames, 600) << "the car backs into the bay with the rear view on";
  EXPECT_EQ(engine.store().GetInt(ProgressKeys::CurrentLevel.name, -1), *options.level);
}

}  // namespace
