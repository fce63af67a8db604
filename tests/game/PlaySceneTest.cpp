#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/LevelCatalogue.h"
#include "level/MessageBoxPanel.h"
#include "platform/DataDirectory.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/ObjectTemplate.h"
#include "platform/ads/AdLayout.h"
#include "platform/render/Camera.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "vehicle/CarCatalogue.h"
#include "vehicle/SimpleCarController.h"

namespace {

/// The game's own scene table with the play scene loaded, as a level button would.
struct PlaySceneFixture : ::testing::Test {
  std::unique_ptr<platform::TestWorld> world;

  void Load() {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);  // loads, then starts
  }
  GameManager& level() { return *GameManager::instance; }
  platform::KeyValueStore& store() { return world->store(); }
  platform::Camera* CameraOf(int index) { return level().cameras.at(index)->GetComponent<platform::Camera>(); }
};

TEST_F(PlaySceneFixture, FreshInstallPlaysLevelOneWithCarZeroAndCameraZero) {
  Load();
  EXPECT_EQ(level().CurrentLevel(), 0);
  EXPECT_EQ(level().levelNoTxt->text, "Level 1");
  ASSERT_NE(level().Player(), nullptr);
  EXPECT_EQ(SimpleCarController::instance.get(), level().Player()->GetComponent<SimpleCarController>());
  const platform::GameObject* spawn = &level().LevelObject()->transform().GetChild(0)->gameObject();
  EXPECT_EQ(level().Player()->transform().position(), spawn->transform().position());
  EXPECT_TRUE(store().HasKey("currentCamera"));
  EXPECT_EQ(store().GetInt("currentCamera"), 0);
  EXPECT_TRUE(CameraOf(0)->enabled());
  EXPECT_FALSE(CameraOf(1)->enabled());
  platform::GameObject* spot = world->engine().FindWithTag("Finish_Point");
  ASSERT_NE(spot, nullptr);
  EXPECT_TRUE(level().arrowIndicator->activeSelf());
  EXPECT_EQ(level().arrowIndicator->transform().position(), spot->transform().position());
  EXPECT_FALSE(level().fireworkParticleObj->activeSelf());
}

// The filled parking bar goes when the level-complete panel comes, so no strip of it
// shows below the panel's window.
TEST_F(PlaySceneFixture, TheLevelCompletePanelTakesTheParkingBarsPlace) {
  Load();
  level().StartFillingParkingBar();
  world->AdvanceGameTime(1.0);
  EXPECT_TRUE(level().parkingfillImageCanvas->activeSelf()) << "the bar shows while it fills";
  world->AdvanceGameTime(2.5);
  ASSERT_TRUE(level().gameCompleteCanvas->activeSelf());
  EXPECT_FLOAT_EQ(level().parkingfillImage->fillAmount(), 1.0f);
  EXPECT_FALSE(level().parkingfillImageCanvas->activeSelf());
}

// The message box from the first revive may still be open when the second revive offer
// shows: its REVIVE button must still take a press.
TEST_F(PlaySceneFixture, ASecondReviveCanBeTakenWhileTheMessageBoxIsOpen) {
  Load();
  level().ShowRevivePanel();
  level().GiveReiveReward();
  level().ShowRevivePanel();
  world->AdvanceGameTime(1.0);  // the pop-ins have grown
  ASSERT_TRUE(level().messageBoxPanel->gameObject().activeInHierarchy());
  for (const char* name : {"ReviveButton", "CloseButton"}) {
    platform::GameObject* button = world->engine().Find(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(world->engine().ui().PressTargetAt(platform::UiTestDriver::CenterOf(*button)), button)
        << name << " is covered";
  }
}

// A spent hit greys its heart out where it stood, so the player sees both how many hits
// are left and how many there were; a revive fills the hearts again.
TEST_F(PlaySceneFixture, ASpentHitLeavesAGreyedHeartInItsPlace) {
  Load();
  auto drawn = [&](const char* name) {
    platform::GameObject* object = world->engine().Find(name);
    return object && object->activeInHierarchy() ? object->GetComponent<platform::Image>() : nullptr;
  };
  for (const char* name : {"HitChance0", "HitChance1"}) {
    ASSERT_NE(drawn(name), nullptr) << name;
    EXPECT_EQ(drawn(name)->sprite, "Heart");
  }
  level().DecreaseHitChances();
  EXPECT_EQ(drawn("HitChance0"), nullptr) << "the first hit is spent";
  const platform::Image* spent = drawn("HitChance0Spent");
  ASSERT_NE(spent, nullptr) << "a greyed heart stays in its place";
  EXPECT_EQ(spent->sprite, "Heart");
  EXPECT_EQ(platform::UiFrameOf(spent->gameObject()).rect, platform::UiFrameOf(*level().hitchances[0]).rect);
  const platform::Color live = drawn("HitChance1")->color;
  EXPECT_LT(spent->color.a, live.a) << "the spent heart is fainter than a live one";
  EXPECT_LT(std::abs(spent->color.r - spent->color.g), std::abs(live.r - live.g)) << "and grey, not red";
  level().GiveReiveReward();
  EXPECT_NE(drawn("HitChance0"), nullptr);
}

// The top row's buttons show what they do as icons, not as letters ("II", "SET", "CAM").
TEST_F(PlaySceneFixture, TheTopRowButtonsShowIconsAndNoLetters) {
  Load();
  for (const char* name : {"PauseButton", "SettingsButton", "CameraButton", "SkipButton"}) {
    platform::GameObject* button = world->engine().Find(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->GetComponentsInChildren<platform::Text>().empty()) << name << " has a text label";
    const platform::Image* icon = world->engine().Find(std::string(name) + "Icon")->GetComponent<platform::Image>();
    EXPECT_NE(platform::SpriteShapes::Find(icon->sprite), nullptr) << name << " shows no shape";
  }
}

}  // namespace

namespace {

// Scenes are built from the catalogues the table is handed: a stored level beyond a
// two-level catalogue plays one of its two levels.
TEST(HandedInCatalogues, ThePlaySceneDrawsFromTheCatalogueItIsGiven) {
  const GameCatalogues twoLevels(LevelCatalogue::Load(platform::GameDataDirectory() / "levels", 2),
                                 CarCatalogue::LoadShipped().cars);
  ASSERT_EQ(twoLevels.levels().count(), 2);
  platform::EngineConfig config;
  config.scenes = GameScenes(twoLevels);
  platform::TestWorld world(std::move(config));
  world.store().SetInt("currentlevel", 40);
  (void)world.engine().LoadSceneAsync(kPlayScene);
  world.RunFrames(2);
  GameManager& level = *GameManager::instance;
  EXPECT_LT(level.CurrentLevel(), 2) << "the shipped catalogue would play level 41";
  EXPECT_TRUE(level.levelNoTxt->text == "Level 1" || level.levelNoTxt->text == "Level 2") << level.levelNoTxt->text;
  ASSERT_NE(level.LevelObject(), nullptr);
  EXPECT_EQ(level.levels, &twoLevels.levels().prefabs());
  EXPECT_EQ(world.store().GetInt("currentlevel"), 40) << "the saved level is left alone";
}

}  // namespace

namespace {

/// The play scene at a level, as the level grid starts it.
std::unique_ptr<platform::TestWorld> PlayLevel(int index, int width = 1280, int height = 720) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  config.screen.Resize(width, height);
  auto world = std::make_unique<platform::TestWorld>(std::move(config));
  world->store().SetInt("currentlevel", index);
  (void)world->engine().LoadSceneAsync(kPlayScene);
  world->RunFrames(2);
  return world;
}

// The level's name shows over the play interface as the level starts, for two seconds of
// game time, fading at the end; a drag that starts on it still turns the camera.
TEST(LevelNameBanner, ShowsTheLevelsNameForTwoSecondsThenHides) {
  const auto world = PlayLevel(2);
  platform::GameObject* banner = world->engine().Find("LevelNameBanner");
  ASSERT_NE(banner, nullptr);
  const platform::Text& name = *banner->transform().Find("LevelName")->gameObject().GetComponent<platform::Text>();
  EXPECT_EQ(name.text, "Backing up");
  EXPECT_TRUE(banner->activeInHierarchy());
  const platform::Graphic* hit = world->engine().ui().Raycast(platform::UiTestDriver::CenterOf(*banner));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name(), "CameraRotateArea");

  struct Moment {
    double after;  ///< more game time (s)
    bool shown;
    bool opaque;
  };
  for (const Moment& m : {Moment{1.0, true, true}, Moment{0.75, true, false}, Moment{0.3, false, false}}) {
    world->AdvanceGameTime(m.after);
    SCOPED_TRACE(world->engine().time().time());
    EXPECT_EQ(banner->activeInHierarchy(), m.shown);
    if (m.shown) {
      EXPECT_EQ(name.color.a == 1.0f, m.opaque) << name.color.a;
      EXPECT_GT(name.color.a, 0.0f);
    }
  }
  world->AdvanceGameTime(5.0);
  EXPECT_FALSE(banner->activeInHierarchy()) << "it does not come back";
}

// In either orientation the banner covers no control, and it gives way to the rear view.
TEST(LevelNameBanner, CoversNoControlAndGoesWhenTheRearViewShows) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const auto world = PlayLevel(0, width, height);
    GameManager& level = *GameManager::instance;
    platform::GameObject& banner = *world->engine().Find("LevelNameBanner");
    EXPECT_EQ(banner.transform().Find("LevelName")->gameObject().GetComponent<platform::Text>()->text, "Straight in");
    const platform::Rect rect = platform::UiFrameOf(banner).rect;
    const platform::Rect screen{0, 0, float(width), float(height)};
    std::vector<platform::GameObject*> open{level.gamePlayCanvas};
    while (!open.empty()) {
      platform::GameObject* object = open.back();
      open.pop_back();
      for (platform::Transform* child : object->transform().children()) {
        if (child->gameObject().activeSelf()) open.push_back(&child->gameObject());
      }
      if (!object->GetComponent<platform::PointerReceiver>() || object == level.gamePlayCanvas) continue;
      const platform::Rect control = platform::UiFrameOf(*object).rect;
      if (control.width >= screen.width && control.height >= screen.height) continue;  // the camera's drag area
      EXPECT_FALSE(rect.x < control.xMax() && control.x < rect.xMax() && rect.y < control.yMax() &&
                   control.y < rect.yMax())
          << "the banner covers " << object->name();
    }
    platform::UiTestDriver(world->engine()).Click(*world->engine().Find("GearButton"));
    world->RunFrames(1);
    EXPECT_TRUE(level.reversecamViewImage->activeSelf());
    EXPECT_FALSE(banner.activeInHierarchy());
  }
}

// A level that failed to load leaves a hole in the catalogue; the controller plays level 1
// instead of crashing.
TEST(LevelFallback, AMissingLevelPlaysLevelOne) {
  core::LevelPrefabs levels;  // outlives the scene that points into it
  platform::TestWorld world;
  int built = 0;
  levels.Levels.push_back(platform::ObjectTemplate::Make("Level 1", [&built](platform::GameObject& root) {
    ++built;
    root.engine().CreateObject("SpawnPoint", &root.transform());
  }));
  levels.Levels.push_back(nullptr);
  world.store().SetInt("currentlevel", 1);
  world.Build([&](platform::Engine& engine) {
    auto& level = engine.CreateObject("GameManager").AddComponent<GameManager>();
    level.levels = &levels;
  });
  world.RunFrame();
  EXPECT_EQ(GameManager::instance->CurrentLevel(), 0);
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(world.Logged("[Level] level 2 could not be loaded; playing level 1 instead"));
  EXPECT_EQ(world.store().GetInt("currentlevel"), 1) << "the saved level is left alone";
}

}  // namespace

namespace {

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
bool Covers(const platform::Rect& outer, const platform::Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() && outer.yMax() >= inner.yMax();
}
std::string Describe(const platform::Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) +
         " x " + std::to_string(int(r.height)) + ")";
}

/// The play scene's layout on one screen size, before anything is shown.
struct PlaySceneLayout : ::testing::TestWithParam<std::pair<int, int>> {
  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    config.screen.Resize(GetParam().first, GetParam().second);
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);
  }
  const platform::Screen& screen() { return world->engine().screen(); }
  bool FullScreen(const platform::Rect& r) { return Covers(r, {0, 0, float(screen().width), float(screen().height)}); }
  static platform::GameObject* Under(platform::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (platform::Transform* child : root.transform().children()) {
      if (platform::GameObject* found = Under(child->gameObject(), name)) return found;
    }
    return nullptr;
  }
  /// A widget by name on any of the scene's canvases, shown or hidden.
  platform::Rect RectOf(const char* name) {
    GameManager& level = *GameManager::instance;
    platform::GameObject* object = nullptr;
    for (platform::GameObject* root :
         {level.gamePlayCanvas, level.gamePauseCanvas, level.settingsCanvas, level.revivePanel,
          level.gameCompleteCanvas, level.gameFailedCanvas, &level.messageBoxPanel->gameObject()}) {
      if (!object) object = Under(*root, name);
    }
    EXPECT_NE(object, nullptr) << name;
    return object ? platform::UiFrameOf(*object).rect : platform::Rect{};
  }
  /// Everything under a canvas that would be drawn once the canvas shows, with its rect.
  template <typename Part>
  std::vector<std::pair<std::string, platform::Rect>> PartsOf(platform::GameObject& canvas) {
    std::vector<std::pair<std::string, platform::Rect>> found;
    Collect<Part>(canvas, found);
    return found;
  }
  template <typename Part>
  void Collect(platform::GameObject& object, std::vector<std::pair<std::string, platform::Rect>>& found) {
    for (platform::Transform* child : object.transform().children()) {
      platform::GameObject& next = child->gameObject();
      if (!next.activeSelf()) continue;
      if (next.GetComponent<Part>()) found.emplace_back(next.name(), platform::UiFrameOf(next).rect);
      Collect<Part>(next, found);
    }
  }

  std::unique_ptr<platform::TestWorld> world;
};

// Pedals, gear button, steering, the top row and the rear view each keep their own ground,
// on the screen, whichever way the phone is held.
TEST_P(PlaySceneLayout, PlayControlsStayOnScreenAndApart) {
  const char* controls[] = {"HitChance0",     "HitChance1",   "LevelNumber",    "PauseButton",
                            "SettingsButton", "CameraButton", "SkipButton",     "RearView",
                            "SteeringWheel",  "SteerButtons", "BrakePedal",     "GasPedal",
                            "GearButton",     "ViewButton",   "LookBackButton", "SpeedReadout"};
  // Shown one at a time: the wheel or the steering buttons, as the settings choose.
  auto alternatives = [](const std::string& a, const std::string& b) {
    return (a == "SteeringWheel" && b == "SteerButtons") || (a == "SteerButtons" && b == "SteeringWheel");
  };
  const platform::Rect whole{0, 0, float(screen().width), float(screen().height)};
  for (const char* a : controls) {
    const platform::Rect ra = RectOf(a);
    EXPECT_TRUE(Covers(whole, ra)) << a << " " << Describe(ra) << " leaves the screen";
    for (const char* b : controls) {
      if (std::string(a) >= b || alternatives(a, b)) continue;
      EXPECT_FALSE(Overlap(ra, RectOf(b)))
          << a << " " << Describe(ra) << " overlaps " << b << " " << Describe(RectOf(b));
    }
  }
  EXPECT_EQ(RectOf("ReverseGasPedal"), RectOf("GasPedal")) << "the gear swaps one pedal for the other in place";
}

// A modal panel dims the whole screen, not a 16:9 band of it, and its window is as large
// in portrait as in landscape.
TEST_P(PlaySceneLayout, PanelBackdropsCoverTheWholeScreen) {
  GameManager& level = *GameManager::instance;
  for (platform::GameObject* panel : {level.gamePauseCanvas, level.settingsCanvas, level.revivePanel,
                                      level.gameCompleteCanvas, level.gameFailedCanvas, level.loadingCanvas}) {
    bool backdrop = false;
    for (const auto& [name, rect] : PartsOf<platform::Graphic>(*panel)) backdrop = backdrop || FullScreen(rect);
    EXPECT_TRUE(backdrop) << panel->name() << " leaves part of the screen undimmed";
  }
  const float shorter = float(std::min(screen().width, screen().height));
  EXPECT_NEAR(RectOf("PauseWindow").width / shorter, 700.0f / 1080.0f, 1e-3f);
}

// The message box stays open while play goes on, so it is shown together with the play
// interface and with every panel; none of their buttons may lie under it (a second revive
// must be possible while it is open).
TEST_P(PlaySceneLayout, TheMessageBoxCoversNoButtonOfWhatItIsShownWith) {
  GameManager& level = *GameManager::instance;
  const platform::Rect box = RectOf("MessageWindow");
  for (platform::GameObject* lower : {level.gamePlayCanvas, level.gamePauseCanvas, level.settingsCanvas,
                                      level.revivePanel, level.gameCompleteCanvas, level.gameFailedCanvas}) {
    for (const auto& [name, rect] : PartsOf<platform::PointerReceiver>(*lower)) {
      if (FullScreen(rect)) continue;  // the camera's drag area and the backdrops lie under everything
      EXPECT_FALSE(Overlap(box, rect)) << "the message box " << Describe(box) << " covers " << name << " "
                                       << Describe(rect);
    }
  }
}

// The standard banner sits at the top right during play and the rectangle banner at the
// bottom left under the pause, complete and failed panels. No button lies under either
// while it shows, on a desktop monitor or a phone's denser screens; the steering control
// hides under the pause panel, where the rectangle banner covers its place.
TEST_P(PlaySceneLayout, NoControlLiesUnderABanner) {
  GameManager& level = *GameManager::instance;
  for (const float dpi : {96.0f, 320.0f, 440.0f}) {
    world->engine().screen().dpi = dpi;
    world->RunFrames(1);
    const platform::Rect top =
        platform::AdLayout::BannerRect(platform::AdSize::Banner(), platform::AdPosition::TopRight, screen());
    for (const auto& [name, rect] : PartsOf<platform::PointerReceiver>(*level.gamePlayCanvas)) {
      if (FullScreen(rect)) continue;
      EXPECT_FALSE(Overlap(top, rect)) << "at " << dpi << " dpi the top-right banner " << Describe(top) << " covers "
                                       << name << " " << Describe(rect);
    }
    EXPECT_FALSE(Overlap(top, RectOf("SpeedReadout"))) << "at " << dpi << " dpi the banner covers the speed readout";
    const platform::Rect bottom =
        platform::AdLayout::BannerRect(platform::AdSize::MediumRectangle(), platform::AdPosition::BottomLeft, screen());
    // The revive offer too: a crash while paused brings it up over the pause and its banner.
    for (platform::GameObject* panel :
         {level.gamePauseCanvas, level.gameCompleteCanvas, level.gameFailedCanvas, level.revivePanel}) {
      panel->SetActive(true);  // a window takes its place for the screen as it shows
      world->RunFrames(1);
      for (const auto& [name, rect] : PartsOf<platform::PointerReceiver>(*panel)) {
        if (FullScreen(rect)) continue;
        EXPECT_FALSE(Overlap(bottom, rect)) << "at " << dpi << " dpi the rectangle banner " << Describe(bottom)
                                            << " covers " << name << " " << Describe(rect);
      }
      panel->SetActive(false);
    }
  }
  level.OnPause();
  world->RunFrames(1);
  for (const char* steering : {"SteeringWheel", "SteerButtons"}) {
    platform::GameObject* control = world->engine().Find(steering);
    EXPECT_EQ(control, nullptr) << steering << " shows under the pause panel's rectangle banner";
  }
  level.Resume();
  world->RunFrames(1);
  EXPECT_NE(world->engine().Find("SteeringWheel"), nullptr) << "the wheel comes back with play";
}

INSTANTIATE_TEST_SUITE_P(Screens, PlaySceneLayout,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1024, 768},
                                           std::pair{2400, 1080}, std::pair{1080, 2340}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
