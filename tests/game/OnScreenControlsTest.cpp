#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/GameScenes.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/input/SdlInputSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiTestDriver.h"
#include "vehicle/SimpleCarController.h"

namespace {

/// The play scene fed by the desktop's SDL input: the test makes the mouse events a player's
/// clicks would make, and the on-screen pedals and gear button drive the car.
struct OnScreenControls : ::testing::Test {
  std::unique_ptr<platform::Engine> engine;
  platform::SdlInputSource* sdl = nullptr;

  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes();
    auto source = std::make_unique<platform::SdlInputSource>();
    source->SetWindowSize(config.screen.width, config.screen.height);
    sdl = source.get();
    config.inputSource = std::move(source);
    engine = std::make_unique<platform::Engine>(std::move(config));
    (void)engine->LoadSceneAsync(kPlayScene);
    engine->RunFrames(2);
    ASSERT_NE(SimpleCarController::instance.get(), nullptr);
  }
  void TearDown() override { engine.reset(); }

  /// A mouse button event over the middle of a widget, in SDL's terms (points from the top).
  void Mouse(Uint32 type, const platform::GameObject& widget) {
    const core::Vector2 at = platform::UiTestDriver::CenterOf(widget);
    SDL_Event event{};
    event.type = type;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(engine->screen().height - at.y);
    sdl->Handle(event);
  }
  void RunSeconds(double seconds) { engine->RunFrames(static_cast<int>(seconds * 60)); }
  core::Vector3 CarPosition() { return SimpleCarController::instance->transform().position(); }
  core::Vector3 CarForward() { return SimpleCarController::instance->transform().forward(); }
};

TEST_F(OnScreenControls, HoldingTheGasPedalWithTheMouseDrivesAndTheBrakeStops) {
  GameManager& level = *GameManager::instance;
  RunSeconds(0.5);  // the car settles on its wheels
  const core::Vector3 start = CarPosition();
  Mouse(SDL_MOUSEBUTTONDOWN, *level.forwardAccelObj);
  RunSeconds(1.5);
  EXPECT_TRUE(SimpleCarController::instance->gasAccel);
  const float travelled = core::Vector3::Dot(CarPosition() - start, CarForward());
  EXPECT_GT(travelled, 0.5f) << "the held gas pedal moves the car forward";
  Mouse(SDL_MOUSEBUTTONUP, *level.forwardAccelObj);
  engine->RunFrame();
  EXPECT_FALSE(SimpleCarController::instance->gasAccel);

  platform::GameObject& brake = *engine->Find("BrakePedal");
  Mouse(SDL_MOUSEBUTTONDOWN, brake);
  RunSeconds(2);
  EXPECT_TRUE(SimpleCarController::instance->isbreakpressed);
  EXPECT_LT(SimpleCarController::instance->speed, 0.5f) << "held down, the brake stops the car";
  Mouse(SDL_MOUSEBUTTONUP, brake);
  engine->RunFrame();
  EXPECT_FALSE(SimpleCarController::instance->isbreakpressed);
}

TEST_F(OnScreenControls, TheGearButtonSwapsToReverseAndTheReverseGasBacksUp) {
  GameManager& level = *GameManager::instance;
  RunSeconds(0.5);
  platform::GameObject& gear = *engine->Find("GearButton");
  Mouse(SDL_MOUSEBUTTONDOWN, gear);
  engine->RunFrame();
  Mouse(SDL_MOUSEBUTTONUP, gear);
  engine->RunFrame();
  ASSERT_TRUE(level.reverseAccelObj->activeSelf()) << "a click on the gear button swaps the pedals";
  EXPECT_TRUE(level.reversecamViewImage->activeSelf()) << "the rear view shows in reverse";
  EXPECT_FALSE(SimpleCarController::instance->IsForwardGear());

  const core::Vector3 start = CarPosition();
  Mouse(SDL_MOUSEBUTTONDOWN, *level.reverseAccelObj);
  RunSeconds(1.5);
  EXPECT_LT(core::Vector3::Dot(CarPosition() - start, CarForward()), -0.5f) << "the reverse pedal backs the car up";
  Mouse(SDL_MOUSEBUTTONUP, *level.reverseAccelObj);
  engine->RunFrame();

  Mouse(SDL_MOUSEBUTTONDOWN, gear);
  engine->RunFrame();
  Mouse(SDL_MOUSEBUTTONUP, gear);
  engine->RunFrame();
  EXPECT_FALSE(level.reversecamViewImage->activeSelf()) << "back in forward gear the rear view goes";
}

}  // namespace
