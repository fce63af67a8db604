#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/DesktopRunner.h"
#include "app/GameScenes.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "progression/CarGarageManager.h"
#include "shell/MainMenuManager.h"
#include "shell/Rate.h"

namespace {

/// Once the garage has started (a frame after it shows), steps to the next car: a locked
/// one on a fresh install.
bool nextCarPending = false;
void ShowNextCarWhenStarted() { nextCarPending = true; }

// The menu's screens drawn off screen with the GL renderer, landscape and portrait, into
// the temporary folder (parking-menu-<screen>-<orientation>.png) for a person to look at.
// Each screen is opened by the operation its button calls, a few frames in.
TEST(MenuScreenshot, EveryScreenIsDrawnInBothOrientations) {
  struct Shot {
    const char* name;
    std::function<void(MainMenuManager&)> open;
    int frames = 40;
  };
  const Shot shots[] = {
      {"main", [](MainMenuManager&) {}},
      {"garage-owned", [](MainMenuManager& menu) { menu.ShowGarage(true); }},
      {"garage-locked",
       [](MainMenuManager& menu) {
         menu.ShowGarage(true);
         ShowNextCarWhenStarted();
       }},
      {"modes",
       [](MainMenuManager& menu) {
         menu.ShowGarage(true);
         menu.ShowModeSelection(true);
       }},
      {"grid-first",
       [](MainMenuManager& menu) {
         menu.engine().store().SetInt("maxunlockedLevels", 5);
         menu.engine().store().SetInt("currentlevel", 3);
         menu.ShowLevelCanvasAfterAD();
       }},
      {"grid-later",
       [](MainMenuManager& menu) {
         menu.engine().store().SetInt("maxunlockedLevels", 40);
         menu.engine().store().SetInt("currentlevel", 38);
         menu.ShowLevelCanvasAfterAD();
       }},
      // A locked car two seconds round on the turntable, the coin spinning over it.
      {"garage-turntable",
       [](MainMenuManager& menu) {
         menu.ShowGarage(true);
         ShowNextCarWhenStarted();
       },
       160},
      {"settings", [](MainMenuManager& menu) { menu.ShowSettingsPanel(); }},
      {"rating", [](MainMenuManager& menu) { menu.gameObject().GetComponent<Rate>()->Ratebtn(); }},
      {"quit", [](MainMenuManager& menu) { menu.QuitGame(); }},
  };
  struct Orientation {
    const char* name;
    int width, height;
  };
  for (const Orientation& orientation : {Orientation{"landscape", 1280, 720}, Orientation{"portrait", 720, 1280}}) {
    for (const Shot& shot : shots) {
      SCOPED_TRACE(std::string(shot.name) + " " + orientation.name);
      const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                         ("parking-menu-" + std::string(shot.name) + "-" + orientation.name + ".png");
      std::filesystem::remove(file);
      DesktopRunOptions options;
      options.scene = kMenuScene;
      options.frames = shot.frames;
      options.screenshotFile = file;
      options.offscreen = true;
      options.vsync = false;
      options.frameRateCap = 0;
      options.width = orientation.width;
      options.height = orientation.height;
      options.saveDir = std::filesystem::temp_directory_path() / "parking-menu-screenshot-save";
      long long frame = 0;
      options.afterFrame = [&frame, open = shot.open](platform::Engine& engine) {
        if (++frame == 5 && MainMenuManager::instance) open(*MainMenuManager::instance);
        if (frame == 8 && nextCarPending) {
          nextCarPending = false;
          if (auto* garage = engine.FindObjectOfType<CarGarageManager>()) garage->NextCar();
        }
        return true;
      };
      const int status = RunWindowed(std::move(options));
      if (status == 3) GTEST_SKIP() << "no window or OpenGL on this machine";
      ASSERT_EQ(status, 0);
      EXPECT_TRUE(std::filesystem::exists(file));
    }
  }
}

}  // namespace
