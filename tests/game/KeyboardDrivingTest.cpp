#include <gtest/gtest.h>

#include <memory>

#include "app/GameScenes.h"
#include "level/GameManager.h"
#include "level/KeyboardDriving.h"
#include "level/SteeringWheel.h"
#include "platform/Engine.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/VirtualInput.h"
#include "platform/testing/TestWorld.h"
#include "vehicle/SimpleCarController.h"

using platform::Key;

namespace {

/// The play scene as a level button loads it; it carries the keyboard driver.
struct KeyboardDrivingFixture : ::testing::Test {
  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes();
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

TEST_F(KeyboardDrivingFixture, CSwitchesCameraAndEscapePauses) {
  GameManager& level = *GameManager::instance;
  const int first = level.CurrentCamera();
  Hold(Key::C);
  EXPECT_NE(level.CurrentCamera(), first);
  EXPECT_FALSE(level.gamePauseCanvas->activeSelf());
  Hold(Key::Escape);
  EXPECT_TRUE(level.gamePauseCanvas->activeSelf());
}

TEST_F(KeyboardDrivingFixture, DisablingLetsGoOfEverythingHeld) {
  Hold(Key::W);
  Hold(Key::A);
  keys->SetEnabled(false);
  EXPECT_FALSE(keys->gasHeld());
  EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(Axis("Horizontal"), 0.0f);
}

}  // namespace
