#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/DesktopRunner.h"
#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "shell/SceneAudio.h"
#include "shell/Settings.h"
#include "shell/SettingsPanel.h"
#include "vehicle/SimpleCarController.h"

namespace {

enum class Scene { Play, MenuLike };

/// A scene like the menu: its music and the settings panel on a canvas, and no level
/// controller.
void BuildMenuLikeScene(platform::Engine& engine) {
  const SceneAudio audio = AddSceneAudio(engine, SceneMusic::Menu);
  platform::UiFactory ui(engine);
  platform::GameObject& canvas = ui.Canvas("SettingsCanvas", 6);
  BuildSettingsPanel(ui, canvas, audio.music, [&canvas] { canvas.SetActive(false); });
  AddButtonClicks(canvas, *audio.bank);
}

/// The play scene from the game's own table, or the menu-like scene, on a store seeded
/// first.
struct SettingsFixture : ::testing::Test {
  std::unique_ptr<platform::TestWorld> world;

  void Load(Scene scene, const std::function<void(platform::KeyValueStore&)>& seed = {}) {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world.reset();  // the old world's log goes with it, before the new one takes the log
    world = std::make_unique<platform::TestWorld>(std::move(config));
    if (seed) seed(world->store());
    if (scene == Scene::Play) {
      (void)world->engine().LoadSceneAsync(kPlayScene);
      world->RunFrames(2);  // loads, then starts
      ASSERT_NE(GameManager::instance.get(), nullptr);
    } else {
      world->Build(BuildMenuLikeScene);
      world->RunFrame();
      ASSERT_EQ(GameManager::instance.get(), nullptr);
    }
  }

  /// An object by name, shown or hidden.
  platform::GameObject& Named(const std::string& name) {
    for (const auto& object : world->engine().objects()) {
      if (object->name() == name && !object->IsDestroying()) return *object;
    }
    ADD_FAILURE() << "no object " << name;
    throw std::runtime_error(name);
  }
  Settings& settings() { return *Named("Settings").GetComponent<Settings>(); }
  platform::AudioSource& music() { return *Named("Music").GetComponent<platform::AudioSource>(); }
  platform::Slider& slider() { return *Named("MusicSlider").GetComponent<platform::Slider>(); }
  platform::KeyValueStore& store() { return world->store(); }

  /// Which options show their mark, and which their cover, as "m.." strings per option.
  std::string Marks() {
    std::string shown;
    for (int i = 0; i < 3; ++i) {
      const std::string option = "ControlOption" + std::to_string(i);
      const bool marked = Named(option + "Mark").activeSelf();
      const bool covered = Named(option + "Cover").activeSelf();
      EXPECT_NE(marked, covered) << option << ": a chosen option has its mark and no cover";
      shown += marked ? 'm' : '-';
    }
    return shown;
  }
  void OpenSettingsInPlay() {
    world->Press(Named("SettingsButton"));
    ASSERT_TRUE(Named("SettingsCanvas").activeSelf());
  }
};

// A first start in either scene shows 0.2 and the wheel, and stores the wheel at once.
TEST_F(SettingsFixture, AnEmptyStoreShowsTheDefaultsAndStoresTheWheelAtOnce) {
  for (Scene scene : {Scene::Play, Scene::MenuLike}) {
    SCOPED_TRACE(scene == Scene::Play ? "play" : "menu-like");
    Load(scene);
    EXPECT_FLOAT_EQ(slider().value(), 0.2f);
    EXPECT_FLOAT_EQ(music().volume(), 0.2f);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop());
    EXPECT_EQ(Marks(), "-m-");
    ASSERT_TRUE(store().HasKey("controlType"));
    EXPECT_EQ(store().GetInt("controlType"), 1);
    EXPECT_TRUE(world->Logged("1")) << "the chosen option is logged";
  }
}

TEST_F(SettingsFixture, AnOptionOutsideTheListMarksNoneAndKeepsTheStoredOne) {
  Load(Scene::Play, [](platform::KeyValueStore& s) { s.SetInt("controlType", 2); });
  EXPECT_EQ(Marks(), "--m");
  world->ClearLog();
  settings().SelectControls(5);
  EXPECT_EQ(Marks(), "---");
  EXPECT_EQ(store().GetInt("controlType"), 2);
  EXPECT_FALSE(world->Logged("5"));
}

// Only a stored 0.3 in the play scene plays softer; the slider and the store keep it.
TEST_F(SettingsFixture, TheMusicPlaysAtTheStoredVolumeSaveAStoredPointThreeInPlay) {
  struct Case {
    Scene scene;
    float stored;
    float heard;
  };
  const Case cases[] = {{Scene::Play, 0.3f, 0.15f},        {Scene::MenuLike, 0.3f, 0.3f}, {Scene::Play, 0.5f, 0.5f},
                        {Scene::Play, 0.30001f, 0.30001f}, {Scene::MenuLike, 0.8f, 0.8f}, {Scene::Play, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.scene == Scene::Play ? "play " : "menu-like ") + std::to_string(c.stored));
    Load(c.scene, [&c](platform::KeyValueStore& s) { s.SetFloat("music", c.stored); });
    EXPECT_FLOAT_EQ(music().volume(), c.heard);
    EXPECT_FLOAT_EQ(slider().value(), c.stored);
    EXPECT_EQ(store().GetFloat("music"), c.stored);
  }
}

// The player drags the slider: each change is stored as it is and heard at once.
TEST_F(SettingsFixture, TheSliderStoresTheVolumeAndPlaysAtIt) {
  Load(Scene::Play, [](platform::KeyValueStore& s) { s.SetFloat("music", 0.3f); });
  OpenSettingsInPlay();
  world->Press(Named("MusicSlider"));  // its middle
  EXPECT_FLOAT_EQ(store().GetFloat("music"), 0.5f);
  EXPECT_FLOAT_EQ(music().volume(), 0.5f);
  EXPECT_FLOAT_EQ(slider().value(), 0.5f);
  // Back to 0.3 by hand: the softer play applies only when the scene starts.
  slider().SetValue(0.3f);
  EXPECT_FLOAT_EQ(music().volume(), 0.3f);
  EXPECT_EQ(store().GetFloat("music"), 0.3f);
}

// Choosing tilt in the open panel steers the car by the device from the next frame, and
// the on-screen steering goes.
TEST_F(SettingsFixture, TiltChosenDuringPlaySteersByTheDeviceFromTheNextFrame) {
  Load(Scene::Play);
  SimpleCarController& car = *SimpleCarController::instance;
  world->input().SetAccelerometer({0.6f, 0, 0});
  world->RunFrame();
  EXPECT_EQ(car.horizontalInput, 0) << "the wheel steers until tilt is chosen";
  OpenSettingsInPlay();
  world->Press(Named("ControlOption2"));
  EXPECT_EQ(store().GetInt("controlType"), 2);
  EXPECT_EQ(Marks(), "--m");
  world->RunFrame();
  EXPECT_FLOAT_EQ(car.horizontalInput, 0.6f);
  world->Press(Named("SettingsClose"));
  EXPECT_FALSE(Named("SettingsCanvas").activeSelf());
  EXPECT_FALSE(Named("SteeringWheel").activeSelf());
  EXPECT_FALSE(Named("SteerButtons").activeSelf());

  // And back to the buttons: the device no longer steers.
  OpenSettingsInPlay();
  world->Press(Named("ControlOption0"));
  world->RunFrame();
  EXPECT_EQ(car.horizontalInput, 0);
  EXPECT_EQ(Marks(), "m--");
}

// The panel drawn by the GL renderer, off screen, in landscape and portrait: the player
// presses the settings button of level 1 and the window shows the wheel's ring (the
// theme's caution yellow) in the screen's middle. The pictures stay in the temp folder.
TEST(SettingsScreenshot, ThePlayScenesPanelDrawsInBothOrientations) {
  struct Shape {
    const char* name;
    int width, height;
  };
  for (const Shape& shape : {Shape{"landscape", 1280, 720}, Shape{"portrait", 720, 1280}}) {
    SCOPED_TRACE(shape.name);
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / (std::string("parking-settings-") + shape.name + ".png");
    std::filesystem::remove(shot);
    DesktopRunOptions options;
    options.level = 0;
    options.frames = 12;
    options.width = shape.width;
    options.height = shape.height;
    options.screenshotFile = shot;
    options.offscreen = true;
    options.vsync = false;
    options.frameRateCap = 0;
    options.saveDir = std::filesystem::temp_directory_path() / "parking-settings-picture-save";
    auto input = std::make_unique<platform::ScriptedInputSource>();
    platform::ScriptedInputSource* press = input.get();
    options.inputSource = std::move(input);
    long long frame = 0;
    options.afterFrame = [press, &frame](platform::Engine& engine) {
      ++frame;
      if (platform::GameObject* button = engine.Find("SettingsButton"); button && frame == 4) {
        press->PointerDown(platform::UiTestDriver::CenterOf(*button));
      }
      if (frame == 5) press->PointerUp(platform::UiTestDriver::CenterOf(*engine.Find("SettingsButton")));
      return true;
    };
    std::filesystem::remove_all(options.saveDir);
    const int status = RunWindowed(std::move(options));
    if (status == 3) GTEST_SKIP() << "no window or OpenGL on this machine";
    ASSERT_EQ(status, 0);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    int ring = 0;
    for (int y = height / 4; y < height * 3 / 4; ++y) {
      for (int x = width / 4; x < width * 3 / 4; ++x) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        if (p[0] > 200 && p[1] > 140 && p[1] < 200 && p[2] < 80) ++ring;
      }
    }
    stbi_image_free(pixels);
    EXPECT_GT(ring, 500) << "the chosen option's ring is drawn: " << shot;
  }
}

}  // namespace
