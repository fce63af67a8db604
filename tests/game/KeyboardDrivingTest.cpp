#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/KeyboardDriving.h"
#include "level/MessageBoxPanel.h"
#include "level/SteeringWheel.h"
#include "platform/Engine.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/VirtualInput.h"
#include "platform/testing/TestWorld.h"
#include "tests/game/AdRig.h"
#include "vehicle/SimpleCarController.h"

using platform::Key;

namespace {

/// The play scene as a level button loads it; it carries the keyboard driver.
struct KeyboardDrivingFixture : ::testing::Test {
  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);
    keys = world->engine().FindObjectOfType<KeyboardDriving>();
    ASSERT_NE(keys, nullptr);
    car = SimpleCarController::instance.get();
    ASSERT_NE(car, nullptr);
    world->AdvanceGameTime(1.0);  // the car settles on its wheels
  }

  void Hold(Key key) {
    world->input().KeyDown(key);
    world->RunFrame();
  }
  void Release(Key key) {
    world->input().KeyUp(key);
    world->RunFrame();
  }
  /// How far the car went along the way it faced at the start (m).
  float Travel(double seconds) {
    const core::Vector3 start = car->transform().position();
    const core::Vector3 facing = car->transform().forward();
    world->AdvanceGameTime(seconds);
    return core::Vector3::Dot(car->transform().position() - start, facing);
  }
  float Axis(const char* name) { return world->engine().virtualInput().GetAxis(name); }

  std::unique_ptr<platform::TestWorld> world;
  KeyboardDriving* keys = nullptr;
  SimpleCarController* car = nullptr;
};

TEST_F(KeyboardDrivingFixture, HoldingWDrivesForwardAndReverseGearBacksUp) {
  Hold(Key::W);
  EXPECT_TRUE(keys->gasHeld());
  EXPECT_FLOAT_EQ(Axis("Vertical"), 1.0f);
  EXPECT_GT(Travel(2.0), 0.5f);
  Release(Key::W);
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);

  Hold(Key::DownArrow);
  EXPECT_TRUE(keys->brakeHeld());
  world->AdvanceGameTime(2.0);
  Release(Key::DownArrow);

  Hold(Key::R);
  Release(Key::R);
  EXPECT_FALSE(car->IsForwardGear());
  Hold(Key::UpArrow);
  EXPECT_FLOAT_EQ(Axis("Vertical"), -1.0f);
  EXPECT_LT(Travel(2.0), -0.5f);
  // Shifting with the gas held turns the push round at once.
  Hold(Key::R);
  EXPECT_TRUE(car->IsForwardGear());
  EXPECT_FLOAT_EQ(Axis("Vertical"), 1.0f);
}

TEST_F(KeyboardDrivingFixture, SteeringKeysWriteTheWheelAxisOnlyWhenTheyChange) {
  Hold(Key::D);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 1.0f);
  Hold(Key::LeftArrow);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.0f) << "opposite keys cancel";
  Release(Key::D);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), -1.0f);
  Release(Key::LeftArrow);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.0f);
  // With no key held the on-screen wheel's value is left alone.
  world->engine().virtualInput().SetAxis("Horizontal", 0.4f);
  world->RunFrame();
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.4f);
  // The drawn wheel, let go, shows the steering it is given: 0.4 of the lock, clockwise.
  const SteeringWheel* wheel = world->engine().FindObjectOfType<SteeringWheel>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(wheel->wheelImage->transform().localEulerAngles().z, 360 - 0.4f * wheel->maxWheelAngle, 0.5f);
}

TEST_F(KeyboardDrivingFixture, CSwitchesCameraEscapePausesAndEscapeAgainResumes) {
  GameManager& level = *GameManager::instance;
  const int first = level.CurrentCamera();
  Hold(Key::C);
  EXPECT_NE(level.CurrentCamera(), first);
  EXPECT_FALSE(level.gamePauseCanvas->activeSelf());
  Release(Key::C);
  Hold(Key::Escape);
  EXPECT_TRUE(level.gamePauseCanvas->activeSelf());
  Release(Key::Escape);
  Hold(Key::Escape);
  EXPECT_FALSE(level.gamePauseCanvas->activeSelf()) << "Escape on the pause panel resumes";
}

// Under the pause panel the pedals are out of a finger's reach, so the keys let go too:
// a held W stops pushing, and nothing drives the car on to the spot behind the panel.
TEST_F(KeyboardDrivingFixture, AHeldPedalLetsGoUnderThePausePanelAndTakesHoldAfterResume) {
  GameManager& level = *GameManager::instance;
  Hold(Key::W);
  world->AdvanceGameTime(1.0);
  ASSERT_TRUE(car->gasAccel);
  Hold(Key::Escape);
  Release(Key::Escape);
  ASSERT_TRUE(level.gamePauseCanvas->activeSelf());
  EXPECT_FALSE(keys->gasHeld());
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
  EXPECT_FALSE(car->gasAccel) << "the car still pushes under the pause panel";
  Hold(Key::D);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.0f) << "no steering under the pause panel";

  Hold(Key::Escape);
  Release(Key::Escape);
  ASSERT_FALSE(level.gamePauseCanvas->activeSelf());
  EXPECT_TRUE(keys->gasHeld()) << "the keys still held drive again once the panel is gone";
  EXPECT_TRUE(car->gasAccel);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 1.0f);
}

// The message box after a revive covers no control, so the keys go on driving under it;
// reach is what a press would find, not a list of panels.
TEST_F(KeyboardDrivingFixture, KeysDriveWhileTheMessageBoxIsOpen) {
  GameManager& level = *GameManager::instance;
  level.ShowRevivePanel();
  level.GiveReiveReward();
  world->RunFrame();
  ASSERT_TRUE(level.messageBoxPanel->gameObject().activeInHierarchy());
  Hold(Key::W);
  EXPECT_TRUE(keys->gasHeld());
  EXPECT_TRUE(car->gasAccel);
  Hold(Key::Escape);
  EXPECT_TRUE(level.gamePauseCanvas->activeSelf());
}

/// A panel over the play interface, shown the way the game shows it.
struct Cover {
  const char* name;
  std::function<void(GameManager&, platform::TestWorld&)> show;
  bool withAds = false;  ///< the coordinator is up first, with its ads loaded
};

void PrintTo(const Cover& cover, std::ostream* out) { *out << cover.name; }

class KeysUnderPanels : public KeyboardDrivingFixture, public ::testing::WithParamInterface<Cover> {};

// Over every panel, and under a full-screen ad, the keys do what a finger on the covered
// controls would: nothing. Escape opens no pause panel (Home there would leave a level still
// filling its parking bar), R and C change nothing, and a held W lets go.
TEST_P(KeysUnderPanels, KeysDoNothingAndAHeldPedalLetsGo) {
  std::unique_ptr<AdRig> ads = GetParam().withAds ? std::make_unique<AdRig>(*world) : nullptr;
  GameManager& level = *GameManager::instance;
  Hold(Key::W);
  ASSERT_TRUE(keys->gasHeld());
  GetParam().show(level, *world);
  world->RunFrame();
  EXPECT_FALSE(keys->gasHeld());
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);

  const bool forward = level.forwardAccelObj->activeSelf();
  const int camera = level.CurrentCamera();
  for (Key key : {Key::Escape, Key::R, Key::C}) {
    Hold(key);
    Release(key);
  }
  EXPECT_FALSE(level.gamePauseCanvas->activeSelf()) << "Escape paused over the panel";
  EXPECT_EQ(level.forwardAccelObj->activeSelf(), forward) << "R changed gear over the panel";
  EXPECT_EQ(level.CurrentCamera(), camera) << "C changed camera over the panel";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, KeysUnderPanels,
    ::testing::Values(
        Cover{"ReviveOffer", [](GameManager& level, platform::TestWorld&) { level.ShowRevivePanel(); }},
        Cover{"ParkingBar", [](GameManager& level, platform::TestWorld&) { level.StartFillingParkingBar(); }},
        Cover{"LevelComplete", [](GameManager& level, platform::TestWorld&) { level.OnGameComplete(); }},
        Cover{"LevelFailed", [](GameManager& level, platform::TestWorld&) { level.OnGameFail(); }},
        Cover{"Loading", [](GameManager& level, platform::TestWorld&) { level.Home(); }},
        Cover{"Settings",
              [](GameManager&, platform::TestWorld& world) { world.Press(*world.engine().Find("SettingsButton")); }},
        Cover{"SkipVideo",
              [](GameManager&, platform::TestWorld& world) {
                world.Press(*world.engine().Find("SkipButton"));
                world.RunFrame();
                ASSERT_NE(world.engine().Find("AdFullScreen"), nullptr) << "no video came up";
              },
              true}),
    [](const ::testing::TestParamInfo<Cover>& info) { return std::string(info.param.name); });

TEST_F(KeyboardDrivingFixture, DisablingLetsGoOfEverythingHeld) {
  Hold(Key::W);
  Hold(Key::A);
  keys->SetEnabled(false);
  EXPECT_FALSE(keys->gasHeld());
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.0f);
}

}  // namespace
