#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DesktopRunner.h"
#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/HitFlash.h"
#include "level/HitIndicatorBreak.h"
#include "level/PressedLook.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "vehicle/SimpleCarController.h"

namespace {

/// Level 1 as a level button loads it, the car settled on its wheels.
struct PlayFeedback : ::testing::Test {
  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);
    ASSERT_NE(SimpleCarController::instance.get(), nullptr);
    world->AdvanceGameTime(1.0);
  }
  GameManager& level() { return *GameManager::instance; }
  SimpleCarController& car() { return *SimpleCarController::instance; }
  platform::GameObject& Find(const char* name) {
    platform::GameObject* found = world->engine().Find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  platform::Rect RectOf(const platform::GameObject& object) { return platform::UiFrameOf(object).rect; }
  float Brightness(const platform::GameObject& object) {
    const platform::Color c = object.GetComponent<platform::Image>()->color;
    return c.r + c.g + c.b;
  }

  std::unique_ptr<platform::TestWorld> world;
};

// Full throttle with the wheel turned right runs the car into the first cones of Level 1:
// the edges flash red and fade, the spent heart breaks and falls away, the car thuds, and
// which heart is hidden is the same as it always was.
TEST_F(PlayFeedback, DrivingIntoAConeFlashesTheEdgesBreaksTheHeartAndThuds) {
  auto* flash = world->engine().FindObjectOfType<HitFlash>();
  ASSERT_NE(flash, nullptr);
  auto* heart = level().hitchances[0]->transform().parent()->gameObject().GetComponent<HitIndicatorBreak>();
  ASSERT_NE(heart, nullptr);
  EXPECT_FALSE(flash->edges->activeSelf()) << "no flash before any hit";

  world->Hold(*level().forwardAccelObj);
  world->engine().virtualInput().SetAxis("Horizontal", 1);
  for (int frame = 0; frame < 600 && level().currentHitIndex == 0; ++frame) world->RunFrame();
  ASSERT_EQ(level().currentHitIndex, 1) << "the car never reached a cone";

  EXPECT_TRUE(flash->edges->activeSelf());
  EXPECT_GT(flash->strength(), 0.8f) << "the flash is at its height just after the hit";
  EXPECT_TRUE(heart->breaking());
  EXPECT_FALSE(level().hitchances[0]->activeSelf()) << "the heart itself is hidden at once, as before";
  ASSERT_NE(car().carhiteffectAS, nullptr);
  EXPECT_TRUE(car().carhiteffectAS->isPlaying());
  EXPECT_EQ(car().carhiteffectAS->clip(), car().carhit) << "the thud";
  world->Release(*level().forwardAccelObj);
  world->engine().virtualInput().SetAxis("Horizontal", 0);
  world->Hold(Find("BrakePedal"));  // no second cone

  // Part way: the flash fainter, the heart's two sides apart and falling below it.
  world->AdvanceGameTime(0.3);
  EXPECT_TRUE(flash->flashing());
  EXPECT_LT(flash->strength(), 0.6f);
  const platform::Rect slot = RectOf(level().hitchances[0]->transform().parent()->gameObject());
  const platform::Rect left = RectOf(Find("HitChance0Left"));
  const platform::Rect right = RectOf(Find("HitChance0Right"));
  EXPECT_LT(left.center().x, slot.center().x);
  EXPECT_GT(right.center().x, slot.center().x);
  EXPECT_LT(left.center().y, slot.center().y) << "the sides fall";

  // After it: nothing left of the flash or the pieces; the spent outline and the other
  // heart as before.
  world->AdvanceGameTime(0.7);
  EXPECT_FALSE(flash->flashing());
  EXPECT_FALSE(flash->edges->activeSelf());
  EXPECT_FALSE(heart->breaking());
  EXPECT_EQ(world->engine().Find("HitChance0Left"), nullptr) << "the pieces are gone";
  EXPECT_FALSE(level().hitchances[0]->activeSelf());
  EXPECT_TRUE(level().hitchances[0]->transform().parent()->gameObject().activeInHierarchy());
  EXPECT_TRUE(level().hitchances[1]->activeInHierarchy());
  EXPECT_EQ(level().currentHitIndex, 1);
}

// A revive that fills the hearts again mid-break ends the break at once: no pieces fall over
// the restored heart. The next hit breaks it again.
TEST_F(PlayFeedback, ARevivedHeartStopsBreakingAndBreaksAgainAtTheNextHit) {
  auto* heart = level().hitchances[0]->transform().parent()->gameObject().GetComponent<HitIndicatorBreak>();
  level().DecreaseHitChances();
  world->AdvanceGameTime(0.2);
  ASSERT_TRUE(heart->breaking());
  level().GiveReiveReward();
  world->RunFrame();
  EXPECT_FALSE(heart->breaking());
  EXPECT_EQ(world->engine().Find("HitChance0Break"), nullptr);
  EXPECT_TRUE(level().hitchances[0]->activeInHierarchy());
  level().DecreaseHitChances();
  EXPECT_TRUE(heart->breaking());
}

// The flash and the pieces take no presses: the pedals and the top row work through them.
TEST_F(PlayFeedback, TheFlashLetsPressesThrough) {
  level().DecreaseHitChances();
  world->RunFrame();
  for (platform::GameObject* control : {level().forwardAccelObj, &Find("PauseButton"), &Find("GearButton")}) {
    EXPECT_EQ(world->engine().ui().PressTargetAt(RectOf(*control).center()), control) << control->name();
  }
}

// A finger on the gas pedal darkens it and shrinks it a little about its centre; lifting it
// puts it back exactly. The gear button shrinks the same while held.
TEST_F(PlayFeedback, HeldControlsLookPressedUntilLetGo) {
  for (platform::GameObject* control : {level().forwardAccelObj, &Find("GearButton"), &Find("PauseButton")}) {
    const platform::Rect before = RectOf(*control);
    const float bright = Brightness(*control);
    world->Hold(*control);
    world->RunFrame();
    const platform::Rect held = RectOf(*control);
    EXPECT_LT(held.width, before.width) << control->name();
    EXPECT_LT(held.height, before.height) << control->name();
    EXPECT_NEAR(held.center().x, before.center().x, 0.5f) << control->name();
    EXPECT_NEAR(held.center().y, before.center().y, 0.5f) << control->name();
    if (control == level().forwardAccelObj) {
      EXPECT_LT(Brightness(*control), bright) << "the pedal darkens";
    }
    world->Release(*control);
    world->RunFrame();
    EXPECT_EQ(RectOf(*control), before) << control->name();
    EXPECT_FLOAT_EQ(Brightness(*control), bright) << control->name();
    // The gear press above swapped the pedals; swap back for the next control.
    if (control->name() == "GearButton") level().ToggleGear();
  }
}

// The keys press the same controls, and they look pressed as under a finger.
TEST_F(PlayFeedback, KeysMakeTheirControlsLookPressed) {
  for (const auto& [key, name] : {std::pair{platform::Key::W, "GasPedal"}, std::pair{platform::Key::S, "BrakePedal"},
                                  std::pair{platform::Key::C, "CameraButton"}}) {
    const platform::GameObject& control = Find(name);
    const float bright = Brightness(control);
    world->input().KeyDown(key);
    world->RunFrame();
    EXPECT_TRUE(control.GetComponent<PressedLook>()->lookingPressed()) << name;
    EXPECT_LT(Brightness(control), bright) << name;
    world->input().KeyUp(key);
    world->RunFrame();
    EXPECT_FALSE(control.GetComponent<PressedLook>()->lookingPressed()) << name;
    EXPECT_FLOAT_EQ(Brightness(control), bright) << name;
  }
}

// The readout shows the body's speed in whole km/h while the car drives, and 0 once stopped.
TEST_F(PlayFeedback, TheSpeedReadoutShowsTheCarsSpeed) {
  const platform::Text& label = *Find("SpeedReadoutLabel").GetComponent<platform::Text>();
  EXPECT_EQ(label.text, "0 km/h");
  world->Hold(*level().forwardAccelObj);
  world->AdvanceGameTime(1.5);
  const float kmh = car().carRigidbody->velocity().magnitude() * 3.6f;
  EXPECT_GT(kmh, 3.0f) << "the car is moving";
  EXPECT_EQ(label.text, std::to_string(std::lround(kmh)) + " km/h");
  world->Release(*level().forwardAccelObj);
  world->Hold(Find("BrakePedal"));
  world->AdvanceGameTime(4.0);
  EXPECT_EQ(label.text, "0 km/h");
}

// Draws Level 1 with a finger on the gas pedal and another on the camera button into the
// temporary folder as parking-pressed-controls.png, for a person to look at.
TEST(PlayFeedbackScreenshot, HeldControlsAreDrawnPressed) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "parking-pressed-controls.png";
  std::filesystem::remove(file);
  DesktopRunOptions options;
  options.level = 0;
  options.frames = 90;
  options.screenshotFile = file;
  options.offscreen = true;
  options.vsync = false;
  options.frameRateCap = 0;
  options.store = std::make_unique<platform::MemoryKeyValueStore>();
  options.inputSource = std::make_unique<platform::ScriptedInputSource>();
  bool held = false;
  long long frame = 0;
  options.afterFrame = [&](platform::Engine& engine) {
    if (++frame != 30) return true;
    platform::UiTestDriver fingers(engine);
    fingers.TouchBeginOn(0, *engine.Find("GasPedal"));
    fingers.TouchBeginOn(1, *engine.Find("CameraButton"));
    held = true;
    return true;
  };
  const int status = RunWindowed(std::move(options));
  if (status == 3) GTEST_SKIP() << "no window or OpenGL on this machine";
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(held);
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
