/*
 * Plays the play scene through synthetic SDL mouse events and checks how the car and the steering
 * respond. The fixture builds an engine around an SDL input source, keeps a plain pointer to that
 * source, and feeds it events aimed at widgets or screen points. Events take effect as frames run,
 * so the tests advance the engine after each press, move or release before looking at the result.
 * The pedals, gear button and wheel are checked both while held and after release.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameScenes.h"
#include "core/Mathf.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/SteeringWheel.h"
#include "platform/Engine.h"
#include "platform/input/SdlInputSource.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/testing/UiTestDriver.h"
#include "vehicle/SimpleCarController.h"

namespace {

/// The play scene fed by the desktop's SDL input: the test makes the mouse events a player's
/// clicks would make, and the on-screen pedals and gear button drive the car.
struct OnScreenControls : ::testing::Test {
  std::unique_ptr<platform::Engine> engine;
  // Not owned: the source is moved into the engine's configuration, so this pointer is good only
  // while the engine lives.
  platform::SdlInputSource* sdl = nullptr;

  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    auto source = std::make_unique<platform::SdlInputSource>();
    // The window is given the same size as the screen, so event coordinates and screen pixels
    // match one to one.
    source->SetWindowSize(config.screen.width, config.screen.height);
    // The pointer has to be taken before the move on the next line empties the unique_ptr.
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
    MouseAt(type, platform::UiTestDriver::CenterOf(widget));
  }
  /// A mouse button or motion event at a screen point (pixels from the bottom-left).
  void MouseAt(Uint32 type, core::Vector2 at) {
    SDL_Event event{};
    event.type = type;
    const auto x = static_cast<Sint32>(at.x);
    // SDL counts y downwards from the top while the screen counts upwards, so on a screen 720 high
    // a point at y 100 is sent as 620.
    const auto y = static_cast<Sint32>(engine->screen().height - at.y);
    if (type == SDL_MOUSEMOTION) {
      event.motion.which = 0;
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.which = 0;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = x;
      event.button.y = y;
    }
    sdl->Handle(event);
  }
  // Counts 60 frames to the second and drops any fraction: 1.5 seconds runs 90 frames.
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
  // Projecting the displacement on the car's heading gives a signed distance, so sideways drift
  // does not count and rolling backwards would be negative.
  const float travelled = core::Vector3::Dot(CarPosition() - start, CarForward());
  EXPECT_GT(travelled, 0.5f) << "the held gas pedal moves the car forward";
  Mouse(SDL_MOUSEBUTTONUP, *level.forwardAccelObj);
  // One frame lets the release reach the pedal before its flag is read.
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
  // Press and release are given a frame each, so the button sees a full click rather than both
  // events at once.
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
  // The same projection as for driving forward, with the sign turned: the car must end more than
  // 0.5 behind its start along its own heading.
  EXPECT_LT(core::Vector3::Dot(CarPosition() - start, CarForward()), -0.5f) << "the reverse pedal backs the car up";
  Mouse(SDL_MOUSEBUTTONUP, *level.reverseAccelObj);
  engine->RunFrame();

  // A second click on the same button returns to forward gear.
  Mouse(SDL_MOUSEBUTTONDOWN, gear);
  engine->RunFrame();
  Mouse(SDL_MOUSEBUTTONUP, gear);
  engine->RunFrame();
  EXPECT_FALSE(level.reversecamViewImage->activeSelf()) << "back in forward gear the rear view goes";
}

TEST_F(OnScreenControls, DraggingTheWheelSteersTheFrontWheelsAndItSpringsBackWhenLetGo) {
  platform::GameObject& wheel = *engine->Find("SteeringWheel");
  ASSERT_TRUE(wheel.activeInHierarchy()) << "the wheel is the first-run steering control";
  SteeringWheel& steering = *wheel.GetComponent<SteeringWheel>();
  ASSERT_NE(steering.wheelImage, nullptr);
  const core::Vector2 centre = platform::UiTestDriver::CenterOf(wheel);
  const float reach = 100;
  // Grab the top of the rim and pull it round a quarter turn to the right.
  MouseAt(SDL_MOUSEBUTTONDOWN, centre + core::Vector2{0, reach});
  engine->RunFrame();
  // Six steps of 15 degrees, a frame apart, carry the pointer round the rim as a drag would,
  // instead of jumping to the end.
  for (int degrees = 15; degrees <= 90; degrees += 15) {
    const float a = static_cast<float>(degrees) * core::Mathf::Deg2Rad;
    // Sine gives x and cosine gives y, so the angle runs clockwise from the top: 30 degrees is
    // about (50, 87) from the centre, and 90 degrees is (100, 0).
    MouseAt(SDL_MOUSEMOTION, centre + core::Vector2{std::sin(a), std::cos(a)} * reach);
    engine->RunFrame();
  }
  // The button is still down and the pointer still, so the wheel must hold its angle through these
  // frames.
  RunSeconds(0.3);
  EXPECT_NEAR(steering.wheelAngle(), 90, 2);
  EXPECT_NEAR(engine->virtualInput().GetAxis("Horizontal"), 0.5f, 0.02f);
  EXPECT_GT(SimpleCarController::instance->frontLW->steerAngle, 5) << "the front wheels turn right";
  // Euler z grows counter-clockwise, so a clockwise quarter turn of -90 reads as 270.
  EXPECT_NEAR(steering.wheelImage->transform().localEulerAngles().z, 270, 2) << "the drawn wheel turns clockwise";

  // Let go where the last move ended, so the release itself adds no turn.
  MouseAt(SDL_MOUSEBUTTONUP, centre + core::Vector2{reach, 0});
  RunSeconds(0.5);
  // The wheel and the axis must land on exactly zero, while the car's front wheel is allowed half
  // a degree.
  EXPECT_EQ(steering.wheelAngle(), 0) << "let go, the wheel springs back";
  EXPECT_EQ(engine->virtualInput().GetAxis("Horizontal"), 0);
  EXPECT_NEAR(SimpleCarController::instance->frontLW->steerAngle, 0, 0.5f);
}

}  // namespace
