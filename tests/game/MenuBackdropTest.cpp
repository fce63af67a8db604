#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/GameScenes.h"
#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Camera.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "shell/MainMenuManager.h"
#include "tests/game/FingerDrag.h"

using platform::GameObject;
using V3 = core::Vector3;

namespace {

/// The menu scene as a player enters it, with its car park drawn behind the main page.
class MenuBackdrop : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)world->engine().LoadSceneAsync(kMenuScene);
    world->RunFrames(2);  // loads, then starts
    ASSERT_NE(MainMenuManager::instance.get(), nullptr);
  }

  GameObject* Find(std::string_view name) { return world->engine().Find(name); }
  GameObject& Widget(std::string_view name) {
    GameObject* found = Find(name);
    if (!found) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    return *found;
  }
  platform::Transform& Part(std::string_view name) { return Widget(name).transform(); }

  /// A one-finger drag from `from` by `by` (pixels) over a few frames.
  void Drag(core::Vector2 from, core::Vector2 by) {
    FingerDrag(*world, from, by, 5);
    world->RunFrame();
  }

  std::unique_ptr<platform::TestWorld> world;
};

// The camera starts high over the lot and drifts down after its spot behind the car,
// taking up the spot's turn every second frame, so the view steps gently round.
TEST_F(MenuBackdrop, TheCameraDriftsAfterItsSpotAndTakesUpItsTurnEveryOtherFrame) {
  platform::Transform& camera = Part("MenuCamera");
  platform::Transform& spot = Part("CameraSpot");
  float gap = (camera.position() - spot.position()).magnitude();
  const float startGap = gap;
  EXPECT_GT(startGap, 5) << "an establishing view from above";
  for (int frame = 0; frame < 40; ++frame) {
    world->RunFrame();
    const float now = (camera.position() - spot.position()).magnitude();
    EXPECT_LT(now, gap) << "closing in, frame " << frame;
    gap = now;
  }
  // Settled in behind the car, trailing the spot (which swings round with the car) by a
  // little.
  EXPECT_LT(gap, startGap * 0.2f);

  // The spot turns all the time (the car circles); the camera turns on alternate frames,
  // each time to the way the spot faced when sampled.
  int turns = 0;
  bool turnedLast = false;
  for (int frame = 0; frame < 20; ++frame) {
    const core::Quaternion before = camera.rotation();
    world->RunFrame();
    const bool turned = !core::Quaternion::Approximately(before, camera.rotation(), 1e-4f);
    if (frame > 0) {
      EXPECT_NE(turned, turnedLast) << "frame " << frame;
    }
    if (turned) {
      ++turns;
      EXPECT_LT(core::Quaternion::Angle(camera.rotation(), spot.rotation()), 1) << "frame " << frame;
    }
    turnedLast = turned;
  }
  EXPECT_EQ(turns, 10);
}

// The car cruises round the island nose first, and the rig trails it round.
TEST_F(MenuBackdrop, TheCruiserDrivesNoseFirstAndThePivotTrailsItsHeading) {
  platform::Transform& car = Part("MenuCruiser");
  platform::Transform& pivot = Part("MenuCameraPivot");
  const V3 from = car.position();
  const float yawBefore = car.eulerAngles().y;
  const double start = world->time().time();
  world->AdvanceGameTime(0.5);
  const auto passed = static_cast<float>(world->time().time() - start);
  const V3 moved = car.position() - from;
  ASSERT_GT(moved.magnitude(), 0.3f) << "it is moving";
  EXPECT_GT(V3::Dot(moved.normalized(), car.forward()), 0.98f) << "nose first";
  EXPECT_NEAR(core::Mathf::DeltaAngle(yawBefore, car.eulerAngles().y), 14 * passed, 0.05) << "at a walking pace";

  world->AdvanceGameTime(4);
  EXPECT_LT((pivot.position() - car.position()).magnitude(), 1e-3f) << "the pivot rides on the car";
  EXPECT_NEAR(core::Mathf::DeltaAngle(0, pivot.eulerAngles().z), 0, 1e-3) << "never rolled";
}

// Drags that miss every widget turn the view; drags on a button or panel do not.
TEST_F(MenuBackdrop, AOneFingerDragOffTheWidgetsTurnsTheViewAndOneOnAWidgetDoesNot) {
  const platform::EventSystem& ui = world->engine().ui();
  const platform::Screen& screen = world->engine().screen();
  core::Vector2 free{-1, -1};
  for (float y = 0.95f; y > 0.05f && free.x < 0; y -= 0.05f) {
    for (float x = 0.05f; x < 0.95f; x += 0.05f) {
      const core::Vector2 point{x * static_cast<float>(screen.width), y * static_cast<float>(screen.height)};
      if (!ui.IsPointerOverUI(point)) {
        free = point;
        break;
      }
    }
  }
  ASSERT_GE(free.x, 0) << "some of the car park is open to a finger";
  // Where the look pivot points, against the pivot that trails the car.
  const platform::Transform& look = Part("MenuLookPivot");
  auto LookTurn = [&look] { return look.localRotation(); };

  // 200 pixels toward the middle of the screen: 20 on the "Mouse X" axis, 1.5 degrees each.
  const core::Quaternion before = LookTurn();
  const float toward = free.x < static_cast<float>(screen.width) / 2 ? 200.0f : -200.0f;
  Drag(free, {toward, 0});
  EXPECT_NEAR(core::Quaternion::Angle(before, LookTurn()), 30, 1) << "a drag across the open lot turns the view";

  for (const char* widget : {"CoinBar", "MoreGamesButton"}) {
    SCOPED_TRACE(widget);
    const core::Quaternion held = LookTurn();
    const core::Vector2 centre = platform::UiTestDriver::CenterOf(Widget(widget));
    ASSERT_TRUE(ui.IsPointerOverUI(centre));
    Drag(centre, {20, 0});
    EXPECT_LT(core::Quaternion::Angle(held, LookTurn()), 0.01f);
  }
  // On the PLAY button: the view holds, and the lift on the button is its press.
  const core::Quaternion held = LookTurn();
  Drag(platform::UiTestDriver::CenterOf(Widget("PlayButton")), {30, 0});
  EXPECT_LT(core::Quaternion::Angle(held, LookTurn()), 0.01f);
}

// The car park shows behind the main page only: the garage draws its own corner.
TEST_F(MenuBackdrop, TheCarParkShowsThroughTheMainPageAndGoesWithIt) {
  ASSERT_NE(Find("MenuCamera"), nullptr);
  EXPECT_TRUE(Widget("MenuCamera").GetComponent<platform::Camera>()->enabled());
  const platform::Image& dim = *Widget("MainMenuCanvasDim").GetComponent<platform::Image>();
  EXPECT_LT(dim.color.a, 0.6f) << "the 3D shows through";
  EXPECT_GT(dim.color.a, 0.3f) << "and the text still reads";
  EXPECT_FALSE(dim.raycastTarget);
  // The lot stands in the courses' kind of surroundings, under their open sky.
  EXPECT_NE(Find("Scenery"), nullptr);
  ASSERT_NE(Find("MenuSky"), nullptr);

  world->Press(Widget("PlayButton"));
  world->RunFrames(2);
  // The sky goes too: the garage is indoors.
  for (const char* part : {"MenuCamera", "MenuLot", "MenuCruiser", "MenuSky", "Scenery"}) {
    EXPECT_EQ(Find(part), nullptr) << part;
  }
  EXPECT_NE(Find("GarageCamera"), nullptr);
  world->Press(Widget("GarageCanvasBack"));
  world->RunFrames(2);
  EXPECT_NE(Find("MenuCamera"), nullptr);
  EXPECT_EQ(Find("GarageCamera"), nullptr);
}

}  // namespace
