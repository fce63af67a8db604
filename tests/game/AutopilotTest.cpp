/*
 * Lets the autopilot drive whole levels and checks how they end, then looks inside single runs.
 * The level tests call PlayLevelWithAutopilot and judge only the result it returns, while the line
 * tests pin the JSON text without driving at all. The AutopilotScene fixture builds its own play
 * scene, steps it frame by frame, and watches the car's static events, the virtual axes and
 * GameManager::instance. Those events outlive any one world, so the fixture hooks its counters on
 * before a scene loads and takes them off before the world goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AutopilotRun.h"
#include "app/GameScenes.h"
#include "app/PlaySession.h"
#include "level/Autopilot.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/input/VirtualInput.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/testing/TestWorld.h"
#include "progression/ProgressKeys.h"
#include "vehicle/SimpleCarController.h"

namespace {

// The complete panel pays a reward between these (coins).
constexpr int kLowestReward = 200;
// Both ends are allowed. A run on a fresh store begins with 0 coins, so after a completed level
// the balance is itself what the panel paid.
constexpr int kHighestReward = 419;

// ---------------------------------------------------------------------------------------
// Whole levels through the runner

struct DrivenLevel {
  // Counted from zero, as the catalogue and the stored current level count, so the first level is
  // 0 and the last one here is 149.
  int level;
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
};
// GoogleTest finds this overload by the type's namespace and uses it in failure messages, where
// the parameter would otherwise appear as raw bytes.
void PrintTo(const DrivenLevel& driven, std::ostream* out) { *out << "level " << driven.level; }

class AutopilotLevels : public testing::TestWithParam<DrivenLevel> {};

TEST_P(AutopilotLevels, CompletesWithAtMostOneHitAndIsPaid) {
  const AutopilotResult result = PlayLevelWithAutopilot(GetParam().level);
  EXPECT_TRUE(result.completed) << result.failure;
  EXPECT_TRUE(result.failure.empty()) << result.failure;
  EXPECT_LE(result.hits, 1);
  EXPECT_TRUE(PassesValidation(result));
  EXPECT_GT(result.gameSeconds, 3) << "the parking bar alone fills for 3 s";
  EXPECT_LT(result.gameSeconds, 120);
  EXPECT_GE(result.coinsAfter, kLowestReward) << "the complete panel paid once";
  EXPECT_LE(result.coinsAfter, kHighestReward);
}

// One level of each kind of finish, from the first to the hardest.
INSTANTIATE_TEST_SUITE_P(Catalogue, AutopilotLevels,
                         testing::Values(DrivenLevel{0, "StraightIn"}, DrivenLevel{20, "StraightBackIn"},
                                         DrivenLevel{27, "ForwardThenBackIn"}, DrivenLevel{36, "ParallelBetweenCars"},
                                         DrivenLevel{59, "TurnIntoATightBay"}, DrivenLevel{84, "WalledBendsThenTurnIn"},
                                         DrivenLevel{86, "SlalomThenBackIn"}, DrivenLevel{102, "GapsThenParallel"},
                                         DrivenLevel{149, "Last"}),
                         [](const testing::TestParamInfo<DrivenLevel>& info) {
                           // Level 27, for example, becomes Level27ForwardThenBackIn. The number
                           // keeps the names unique even if two levels share a description.
                           return "Level" + std::to_string(info.param.level) + info.param.name;
                         });

TEST(AutopilotRun, SameLevelTwiceGivesTheSameRun) {
  // Headless runs are deterministic, so a validation failure can always be replayed.
  const AutopilotResult first = PlayLevelWithAutopilot(30);
  const AutopilotResult second = PlayLevelWithAutopilot(30);
  ASSERT_TRUE(first.completed) << first.failure;
  // Exact equality on purpose: a tolerance would hide a small drift between the two runs, and a
  // drift means that a failed run can no longer be replayed.
  EXPECT_EQ(first.gameSeconds, second.gameSeconds);
  EXPECT_EQ(first.hits, second.hits);
  EXPECT_EQ(first.coinsAfter, second.coinsAfter);
}

TEST(AutopilotRun, EveryCarParksInABackInLevel) {
  // The count comes from the shared catalogue, so a car added there is driven here without a
  // change to this test.
  const int cars = static_cast<int>(GameCatalogues::Shared().cars().templates.size());
  ASSERT_GE(cars, 2);
  for (int car = 0; car < cars; ++car) {
    // Made anew for each car, because the options are moved into the run and must not be used
    // again afterwards.
    AutopilotRunOptions options;
    options.car = car;
    const AutopilotResult result = PlayLevelWithAutopilot(62, std::move(options));
    EXPECT_TRUE(PassesValidation(result)) << "car " << car << ": " << result.failure << ", hits " << result.hits;
  }
}

TEST(AutopilotRun, GivesUpWhenTheTimeRunsOut) {
  AutopilotRunOptions options;
  options.timeLimit = 4;  // far too short for a slalom
  const AutopilotResult result = PlayLevelWithAutopilot(80, std::move(options));
  EXPECT_FALSE(result.completed);
  EXPECT_FALSE(PassesValidation(result));
  // The limit is quoted in the failure text, so 4 here has to match the timeLimit set above.
  EXPECT_NE(result.failure.find("not parked within 4 s"), std::string::npos) << result.failure;
  EXPECT_EQ(result.coinsAfter, 0);
}

TEST(AutopilotRun, RefusesTiltSteeringAndPlaysOnTheGivenStore) {
  auto store = std::make_unique<platform::MemoryKeyValueStore>();
  store->SetInt(ProgressKeys::ControlTypeInCar.name, ProgressKeys::kTiltControlType);
  // A balance that a fresh store would not have, so reading 50 back at the end proves that the run
  // used this store and paid nothing into it.
  store->SetInt(ProgressKeys::Coins.name, 50);
  AutopilotRunOptions options;
  options.store = std::move(store);
  // Only a bound on the test's length. If the run were not refused, it would end with the message
  // about time, and the search for the word tilt would fail.
  options.timeLimit = 5;
  const AutopilotResult result = PlayLevelWithAutopilot(0, std::move(options));
  EXPECT_FALSE(result.completed);
  EXPECT_NE(result.failure.find("tilt"), std::string::npos) << result.failure;
  EXPECT_EQ(result.coinsAfter, 50) << "the balance read back is the given store's";
}

TEST(AutopilotRun, ResultsAsJsonLines) {
  struct Case {
    AutopilotResult result;
    const char* json;
  };
  // Seconds are rounded to hundredths but keep at least one decimal: 12.344 gives 12.34, 31.256
  // gives 31.26, and 7 gives 7.0. The failure key appears only when there is a reason, and its
  // quotes, backslashes and line ends are escaped.
  const std::vector<Case> cases = {
      {{3, true, 0, 12.344, 312, ""}, R"({"level":3,"completed":true,"hits":0,"seconds":12.34,"coins":312})"},
      {{0, true, 1, 7.0, 200, ""}, R"({"level":0,"completed":true,"hits":1,"seconds":7.0,"coins":200})"},
      {{149, false, 2, 31.256, 0, "the revive offer showed after 2 hits"},
       R"({"level":149,"completed":false,"hits":2,"seconds":31.26,"coins":0,"failure":"the revive offer showed after 2 hits"})"},
      {{5, false, 0, 0, 10, "a \"quoted\" \\ reason\n"},
       R"({"level":5,"completed":false,"hits":0,"seconds":0.0,"coins":10,"failure":"a \"quoted\" \\ reason\n"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(AutopilotResultJson(c.result), c.json);
}

TEST(PlaySessionLines, ThePoseKeepsEveryBitAndTheResultSaysHundredths) {
  // The replay check compares these lines as text, so their layout is pinned too.
  PlaySessionResult result;
  result.level = 25;
  result.completed = true;
  result.hits = 1;
  // Just below the halfway point 12.345, so it must come out as 12.34. Rounding to thousandths
  // first and then to hundredths could wrongly give 12.35.
  result.seconds = 12.344999;
  result.coins = 312;
  // Neither -0.1 nor 1e-30 has an exact binary form, so a short decimal could lose bits. The pose
  // is written in hexadecimal floats instead, where 1.5 is 0x1.8p+0: one and eight sixteenths,
  // times two to the power 0.
  result.carPosition = {1.5f, -0.1f, 1e-30f};
  result.carRotation.y = 0.70710677f;
  result.carRotation.w = 0.70710677f;
  EXPECT_EQ(ResultJson(result), R"({"level":25,"completed":true,"hits":1,"seconds":12.34,"coins":312})");
  const std::string pose = PoseJson(result);
  EXPECT_EQ(pose, R"({"position":["0x1.8p+0","-0x1.99999ap-4","0x1.4484cp-100"],)"
                  R"("rotation":["0x0p+0","0x1.6a09e6p-1","0x0p+0","0x1.6a09e6p-1"]})");
  const nlohmann::json parsed = nlohmann::json::parse(pose);
  // strtof reads the hexadecimal form directly, so the comparison can be exact.
  EXPECT_EQ(std::strtof(parsed["position"][1].get<std::string>().c_str(), nullptr), -0.1f) << "read back exactly";
}

// ---------------------------------------------------------------------------------------
// Inside one run: what the autopilot touches

/// The play scene with an autopilot, on a test world, with every car event counted.
class AutopilotScene : public testing::Test {
 protected:
  void SetUp() override {
    for (core::Event<>* event :
         {&SimpleCarController::OnApplyAccel, &SimpleCarController::OnStopAccel, &SimpleCarController::OnApplyBreak,
          &SimpleCarController::OnStopBreak, &SimpleCarController::ToggleGear}) {
      // The vector may move its elements as it grows. The count therefore lives in a shared
      // pointer that the callback holds too, and the callback does not depend on the address of
      // the entry.
      counters_.push_back({event, std::make_shared<int>(0), {}});
      Counter& counter = counters_.back();
      counter.callback = core::Callback<>::FromLambda([count = counter.count] { ++*count; });
      // The same callback object is kept in the entry, because TearDown needs it to take the
      // counter off the event again.
      event->Add(counter.callback);
    }
  }
  void TearDown() override {
    // The events are static, so a callback left on them would go on counting in later tests.
    for (Counter& counter : counters_) counter.event->Remove(counter.callback);
    world.reset();
  }

  /// Loads level `index` with an autopilot, which may first be adjusted by `tune`.
  void Load(int index, std::function<void(Autopilot&)> tune = {}) {
    platform::EngineConfig config;
    // Runs while the play scene is being set up, so the autopilot is already adjusted by tune
    // before it drives its first frame, and the autopilot member is set by the time Load returns.
    config.scenes = GameScenes(GameCatalogues::Shared(), [this, tune](platform::Engine& engine) {
      autopilot = &engine.CreateObject("Autopilot").AddComponent<Autopilot>();
      if (tune) tune(*autopilot);
    });
    world = std::make_unique<platform::TestWorld>(std::move(config));
    // The index reaches the scene only through the store, so it must be written before the scene
    // is asked for.
    world->store().SetInt(ProgressKeys::CurrentLevel.name, index);
    (void)world->engine().LoadSceneAsync(kPlayScene);
    // The load is only requested above; the frames carry it out and let the scene's objects start.
    world->RunFrames(2);
    ASSERT_NE(GameManager::instance.get(), nullptr);
  }
  GameManager& level() { return *GameManager::instance; }
  float Axis(const char* name) { return world->engine().virtualInput().GetAxis(name); }
  // Finds the counter by the address of the event. An event that SetUp did not hook gives -1,
  // which cannot be mistaken for an event that was never raised.
  int Count(const core::Event<>& event) const {
    for (const Counter& counter : counters_) {
      if (counter.event == &event) return *counter.count;
    }
    return -1;
  }

  std::unique_ptr<platform::TestWorld> world;
  // Belongs to the scene, not to the fixture. Tests that keep using it wrap it in a Ref, which can
  // be tested before each use in case the object has gone.
  Autopilot* autopilot = nullptr;

 private:
  struct Counter {
    core::Event<>* event;
    std::shared_ptr<int> count;
    core::Callback<> callback;
  };
  std::vector<Counter> counters_;
};

TEST_F(AutopilotScene, DrivesWithThePedalsTheGearButtonAndTheAxesOnly) {
  Load(27);  // forward out of the start, then back into the bay
  platform::Ref<Autopilot> driver(autopilot);
  core::Vector3 last = level().Player()->transform().position();
  bool sawReverse = false;
  // The longest move of the car in a single frame. The limit below is worked out from 8 km/h,
  // which is 2.22 m/s or about 0.037 m in a sixtieth of a second, and doubled to about 0.074 m. A
  // car that was set down somewhere else would jump much further than that.
  float steepestStep = 0;
  // At most 3600 frames, a minute at 60 a second, so a driver that never finishes fails the test
  // and does not hang it.
  for (int frame = 0; frame < 60 * 60 && driver && !driver->done(); ++frame) {
    world->RunFrame();
    if (!level().Player()) continue;
    const float vertical = Axis("Vertical");
    const bool reverseShown = level().reverseGearObj->activeSelf();
    // The throttle only ever pulls the way the shown pedal would: forward under D, back under R.
    if (vertical < 0) {
      EXPECT_TRUE(reverseShown) << "frame " << frame;
      EXPECT_FALSE(level().forwardAccelObj->activeSelf());
      EXPECT_TRUE(level().reverseAccelObj->activeSelf()) << "the gear button swapped the pedals";
      sawReverse = true;
    }
    if (vertical > 0) {
      EXPECT_FALSE(reverseShown) << "frame " << frame;
    }
    EXPECT_LE(std::abs(Axis("Horizontal")), 1.0f);
    const core::Vector3 now = level().Player()->transform().position();
    steepestStep = std::max(steepestStep, (now - last).magnitude());
    last = now;
  }
  ASSERT_TRUE(driver && driver->done());
  EXPECT_TRUE(driver->completed()) << driver->failure();
  // Without this, a run that never backed up would skip the reverse checks in the loop and still
  // pass them.
  EXPECT_TRUE(sawReverse);
  // The car was driven, never placed: no frame moved it further than a parking speed does.
  EXPECT_LT(steepestStep, 8 / 3.6f / 60 * 2);
  EXPECT_EQ(Count(SimpleCarController::ToggleGear), 1) << "one change, forward to reverse";
  EXPECT_GE(Count(SimpleCarController::OnApplyAccel), 2) << "gas for each stretch";
  EXPECT_GE(Count(SimpleCarController::OnApplyBreak), 1) << "a stop before the gear change";
  // A press without its release would leave the brake held after the run, so the two counts must
  // match.
  EXPECT_EQ(Count(SimpleCarController::OnApplyBreak), Count(SimpleCarController::OnStopBreak)) << "and let go of";
  EXPECT_EQ(Axis("Vertical"), 0) << "everything let go once parked";
  EXPECT_EQ(Axis("Horizontal"), 0);
}

TEST_F(AutopilotScene, RollsPastTheEndOfAPathThatMissesTheSpot) {
  // Half of the first level's path: it ends well before the bay.
  LevelPath shortened = GameCatalogues::Shared().levels().settings(0)->path;
  // The path was copied out of the catalogue, so cutting it short does not touch the shared levels
  // that other tests drive.
  std::vector<GroundPose>& poses = shortened.segments.front().poses;
  poses.resize(poses.size() / 2);
  // The autopilot keeps a pointer to the path, so the local copy has to stay alive for as long as
  // the frames run.
  Load(0, [&shortened](Autopilot& a) { a.path = &shortened; });
  platform::Ref<Autopilot> driver(autopilot);
  for (int frame = 0; frame < 60 * 30 && driver && !driver->done(); ++frame) world->RunFrame();
  ASSERT_TRUE(driver && driver->done());
  EXPECT_FALSE(driver->completed());
  EXPECT_NE(driver->failure().find("past the end of the path"), std::string::npos) << driver->failure();
  EXPECT_FALSE(level().parkingfillImageCanvas->activeSelf());
}

TEST_F(AutopilotScene, DeclinesTheReviveOfferAndTheLevelFails) {
  Load(0);
  platform::Ref<Autopilot> driver(autopilot);
  world->AdvanceGameTime(2);
  ASSERT_FALSE(driver->done());
  // What the car reports on its second barrier hit.
  level().DecreaseHitChances();
  // Two calls, because the driver is expected to report 2 hits below.
  level().DecreaseHitChances();
  level().ShowRevivePanel();
  // One frame is enough for the autopilot to notice the panel, stop and record why.
  world->RunFrame();
  ASSERT_TRUE(driver->done());
  EXPECT_FALSE(driver->completed());
  EXPECT_EQ(driver->hits(), 2);
  EXPECT_NE(driver->failure().find("revive offer"), std::string::npos) << driver->failure();
  EXPECT_EQ(Axis("Vertical"), 0) << "off the pedals at once";
  EXPECT_FALSE(level().IsGameFailed()) << "the decline button shows only after the countdown";
  // The driver is already done, yet the offer still has to be declined once its button appears, so
  // its work must go on past that point. The wait covers the countdown and the press.
  world->AdvanceGameTime(4.5);
  EXPECT_TRUE(level().IsGameFailed());
  EXPECT_FALSE(level().revivePanel->activeSelf());
}

}  // namespace
