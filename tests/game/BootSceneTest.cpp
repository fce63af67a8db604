// The boot scene as the game starts it: the ads first, the device settings 6 s later, the
// menu 2 s after that, all in real time; the loading bar; the memory classes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/GoogleAdMobController.h"
#include "app/AdsForRun.h"
#include "app/DesktopRunner.h"
#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/device/HeadlessDeviceServices.h"
#include "platform/render/Renderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"
#include "shell/LoadScene.h"
#include "tests/game/AdRig.h"

namespace {

using platform::DeviceServices;
using platform::HeadlessDeviceServices;

/// A fresh start: the game's scene table, the boot scene loaded, a device of `memoryMB`.
struct BootRun {
  // Points into the device that the world owns after the constructor has moved it there, so it is
  // valid only while the world lives.
  HeadlessDeviceServices* device = nullptr;
  std::unique_ptr<platform::TestWorld> world;

  // The texture limit can start at a value other than zero, which lets a test tell a limit that
  // was left alone from one that was set.
  explicit BootRun(int memoryMB = HeadlessDeviceServices::kDefaultMemoryMB, int textureLimit = 0) {
    auto owned = std::make_unique<HeadlessDeviceServices>();
    owned->SetSystemMemorySize(memoryMB);
    owned->SetGlobalTextureLimit(textureLimit);
    // Taken before the move below, after which owned is empty.
    device = owned.get();
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    config.device = std::move(owned);
    config.ads = AdRig::Network();
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)world->engine().LoadSceneAsync(kBootScene);
  }
  platform::Engine& engine() { return world->engine(); }
  int scene() { return engine().activeScene().buildIndex(); }
  double realTime() { return world->time().realtimeSinceStartup(); }
  // Looks for the exact text under which the device recorded the call, arguments included, so
  // another frame rate would not match.
  bool Called(const std::string& call) const {
    const std::vector<std::string>& calls = device->calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

// The parameter is the time scale. At 0 game time stands still, so a wait counted in game time
// would never end, and only real-time waits let the menu come up.
class BootSceneAtTimeScale : public ::testing::TestWithParam<float> {};

TEST_P(BootSceneAtTimeScale, BringsTheAdsUpFirstTheDeviceSettingsAtSixAndTheMenuAtEightRealSeconds) {
  BootRun run;
  run.world->time().SetTimeScale(GetParam());
  run.world->RunFrames(2);  // the boot scene loads, then starts
  ASSERT_EQ(run.scene(), kBootScene);
  const LoadScene* loader = run.engine().FindObjectOfType<LoadScene>();
  ASSERT_NE(loader, nullptr);
  const platform::GameObject* quality = loader->deviceQualityObj;
  ASSERT_NE(quality, nullptr);
  ASSERT_NE(loader->googleADController, nullptr);
  EXPECT_TRUE(loader->googleADController->activeSelf()) << "the boot routine wakes the ads at once";
  EXPECT_FALSE(quality->activeSelf()) << "the device-quality object waits for the boot routine";

  // The ads may already be up after the two frames above, so they are looked for once before the
  // loop. -1 marks what has not been seen yet.
  double adsUpAt = GoogleAdMobController::Instance ? run.realTime() : -1;
  double settingsAt = -1, menuAt = -1;
  // The cap ends the loop when the menu never comes. menuAt then stays at -1 and the checks below
  // fail, where an open loop would hang.
  while (run.realTime() < 10) {
    run.world->RunFrame();
    if (adsUpAt < 0 && GoogleAdMobController::Instance) adsUpAt = run.realTime();
    if (settingsAt < 0 && run.Called("SetTargetFrameRate(60)")) settingsAt = run.realTime();
    if (run.scene() == kMenuScene) {
      menuAt = run.realTime();
      break;
    }
  }
  const double bootShown = 2.0 / 60;  // the boot screen starts in the frame after it loads
  // A wait ends on the first frame at or after its due time, so it can be late by up to one frame.
  // The tiny extra in the checks covers rounding in the sum of frame times.
  constexpr double kFrame = 1.0 / 60;
  ASSERT_GE(adsUpAt, 0) << "the coordinator never came up";
  EXPECT_NEAR(adsUpAt, bootShown, 1e-9) << "the ads come up as the boot screen starts";
  EXPECT_NEAR(settingsAt - bootShown, 6, kFrame + 1e-9);
  // Six seconds to the device settings and two more to the menu, both counted from the start of
  // the boot screen and not from time zero.
  EXPECT_NEAR(menuAt - bootShown, 8, kFrame + 1e-9);
  EXPECT_TRUE(GoogleAdMobController::Instance) << "the menu finds the coordinator, kept across the load";
  EXPECT_TRUE(run.Called("SetSleepTimeout(-1)"));
  EXPECT_EQ(run.device->sleepTimeout(), DeviceServices::kNeverSleep);
  EXPECT_EQ(run.device->targetFrameRate(), 60);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, BootSceneAtTimeScale, ::testing::Values(1.0f, 0.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // Test names may hold only letters and digits, so the scale is put into
                           // words.
                           return info.param == 0 ? std::string("TimeStopped") : std::string("NormalTime");
                         });

TEST(BootScene, LoadingBarStandsAtEightTenthsWhenTheMenuStartsLoading) {
  BootRun run;
  run.world->RunFrame();
  const LoadScene* loader = run.engine().FindObjectOfType<LoadScene>();
  ASSERT_NE(loader, nullptr);
  const platform::Image* bar = loader->loadingBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->fillAmount(), 0);
  // A bar at 0.8 after 8 seconds fills by 0.1 a second, or 1/600 in a frame. The tolerance below
  // is one and a half such frames: one for the last frame drawn and half for rounding.
  float lastFill = 0;
  while (run.scene() == kBootScene && run.realTime() < 10) {
    // Read before the frame runs, because that frame may replace the boot scene, and the bar goes
    // with it. What remains is the last fill seen while the boot screen was up.
    lastFill = bar->fillAmount();
    run.world->RunFrame();
  }
  ASSERT_EQ(run.scene(), kMenuScene);
  // The last frame drawn with the boot screen is one frame short of the 8 s.
  EXPECT_NEAR(lastFill, 0.8f, 1.5f / 600);
}

// The windowed game's frame pacer: as fast as vsync allows until the boot scene sets the
// target frame rate, then 60 a second; --fps-cap wins either way.
TEST(BootScene, TheFramePacerFollowsTheTargetFrameRateItSetsUnlessACapIsGiven) {
  BootRun run;
  // Just short of the 6 seconds; the 0.2 added further down steps just past them.
  run.world->AdvanceRealTime(5.9);
  EXPECT_EQ(FramePeriodSeconds(std::nullopt, *run.device), 0) << "no target yet";
  EXPECT_EQ(FramePeriodSeconds(30, *run.device), 1.0 / 30);
  run.world->AdvanceRealTime(0.2);
  EXPECT_EQ(FramePeriodSeconds(std::nullopt, *run.device), 1.0 / 60);
  EXPECT_EQ(FramePeriodSeconds(30, *run.device), 1.0 / 30);
  // A cap of 0 differs from no cap at all: without one the device's target of 60 applies, while 0
  // overrides it and asks for no waiting.
  EXPECT_EQ(FramePeriodSeconds(0, *run.device), 0) << "--fps-cap 0 runs uncapped";
}

// A run that starts at a level or the menu goes through the boot scene's steps first. No
// window shows those frames, so they are not drawn; the game's renderer is back for the
// first frame the player sees, and the steps still brought the ads up.
TEST(BootScene, ARunPastItGoesThroughItsStepsUndrawnAndDrawsAfter) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  config.ads = AdRig::Network();
  platform::TestWorld world(std::move(config));
  const platform::Renderer* drawing = &world.engine().renderer();
  const long long drawnBefore = drawing->stats().frames;

  const RunStart start = BringUpAdsAsTheBootSceneDoes(world.engine());
  EXPECT_EQ(start.frames, kBootFrames);
  EXPECT_NE(GoogleAdMobController::Instance, nullptr) << "the ads came up";
  ASSERT_EQ(&world.engine().renderer(), drawing) << "the game's renderer is back";
  EXPECT_EQ(drawing->stats().frames, drawnBefore) << "the unseen frames were not drawn";

  world.RunFrame();
  EXPECT_EQ(drawing->stats().frames, drawnBefore + 1);
}

struct MemoryCase {
  int memoryMB;
  int limitBefore;
  int limitAfter;
};

class BootSceneMemoryClasses : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(BootSceneMemoryClasses, SetTheTextureLimitOnceTheDeviceSettingsApply) {
  const MemoryCase& c = GetParam();
  BootRun run(c.memoryMB, c.limitBefore);
  // The first reading, at 5.9 seconds, proves that the starting limit was really in place. Without
  // it, a case whose limit stays the same would say little.
  run.world->AdvanceRealTime(5.9);
  EXPECT_EQ(run.device->globalTextureLimit(), c.limitBefore) << "nothing changes before the 6 s";
  run.world->AdvanceRealTime(0.2);
  EXPECT_EQ(run.device->globalTextureLimit(), c.limitAfter) << c.memoryMB << " MB";
}

INSTANTIATE_TEST_SUITE_P(Thresholds, BootSceneMemoryClasses,
                         ::testing::Values(MemoryCase{999, 0, 2},   // quarter size
                                           MemoryCase{1000, 0, 2},  // the border counts as small
                                           MemoryCase{1001, 0, 1},  // half size
                                           MemoryCase{2500, 0, 1}, MemoryCase{2500, 2, 1},
                                           MemoryCase{2501, 0, 0},  // enough: left as it was
                                           MemoryCase{2501, 1, 1}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) {
                           // Both numbers are needed, since 2500 and 2501 MB each appear twice
                           // with different starting limits and test names must be unique.
                           return std::to_string(info.param.memoryMB) + "MbFrom" +
                                  std::to_string(info.param.limitBefore);
                         });

}  // namespace
