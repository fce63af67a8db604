#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ads/AdOutcome.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ButtonScript.h"
#include "progression/LevelManager.h"
#include "shell/MainMenuManager.h"
#include "tests/game/AdRig.h"

using platform::GameObject;

namespace {

constexpr int kButtons = 18;

/// What a player sees of one level button.
struct Look {
  std::string label;
  bool clickable;
  bool lock;
  bool marked;  // the button's own image: the current level
  bool shown;
};

/// The menu after the boot scene's ad start-up (no interstitial, so the grid opens at
/// once), with the saved progress written before the grid is opened.
class LevelGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    ads.reset();
    world.reset();
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    config.ads = AdRig::Network();
    world = std::make_unique<platform::TestWorld>(std::move(config));
    ads = std::make_unique<AdRig>(*world, true, false);
    ads->network.Script(platform::AdFormat::Interstitial, platform::AdOutcome::NoFill);
    ads->StartUp();
    (void)world->engine().LoadSceneAsync(kMenuScene);
    world->RunFrames(2);
    ASSERT_NE(MainMenuManager::instance.get(), nullptr);
  }
  void TearDown() override {
    ads.reset();
    world.reset();
  }

  /// Main menu, garage, mode selection, career: the grid opens.
  void OpenTheGrid() {
    Press("PlayButton");
    Press("GarageNext");
    Press("CareerMode");
    ASSERT_TRUE(menu().levelCanvas->activeSelf());
  }
  void Progress(int maxUnlocked, int current = 0) {
    world->store().SetInt("maxunlockedLevels", maxUnlocked);
    world->store().SetInt("currentlevel", current);
  }

  MainMenuManager& menu() { return *MainMenuManager::instance; }
  LevelManager& grid() { return *menu().levelCanvas->GetComponentInChildren<LevelManager>(true); }
  GameObject& Widget(std::string_view name) {
    GameObject* found = world->engine().Find(name);
    if (!found) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    return *found;
  }
  void Press(std::string_view name) { world->Press(Widget(name)); }

  /// The button in `slot` (0-based) as drawn; found through the grid, since a hidden one
  /// cannot be found by name.
  Look LookOf(int slot) {
    const GameObject& object = *grid().buttons.at(static_cast<std::size_t>(slot));
    const ButtonScript& script = *object.GetComponent<ButtonScript>();
    return {script.levelnoTxt->text, script.button->interactable, script.lockImage->activeSelf(),
            object.GetComponent<platform::Image>()->enabled(), object.activeSelf()};
  }
  /// The label of a level index as the grid writes it.
  static std::string LabelOf(int level) { return (level < 9 ? "0" : "") + std::to_string(level + 1); }

  /// Every button of the page starting at `page`: unlocked up to `maxUnlocked`, marked on
  /// `current`, shown while the level after it exists.
  void ExpectPage(int page, int maxUnlocked, int current) {
    const int levels = GameCatalogues::Shared().levels().count();
    for (int slot = 0; slot < kButtons; ++slot) {
      const int level = page + slot;
      const bool unlocked = level <= maxUnlocked;
      const Look look = LookOf(slot);
      SCOPED_TRACE("slot " + std::to_string(slot) + ", level index " + std::to_string(level));
      EXPECT_EQ(look.label, LabelOf(level));
      EXPECT_EQ(look.clickable, unlocked);
      EXPECT_EQ(look.lock, !unlocked);
      EXPECT_EQ(look.marked, unlocked && level == current);
      if (unlocked) {
        EXPECT_EQ(look.shown, level + 1 <= levels - 1);
      }
    }
    EXPECT_EQ(grid()._mintLimit, page);
  }

  std::unique_ptr<platform::TestWorld> world;
  std::unique_ptr<AdRig> ads;
};

// The page the grid opens on, and each button's number, lock and mark, for the saved
// progress of a fresh install, 17 and 18 unlocked, and a later level being played.
TEST_F(LevelGrid, OpensOnThePageOfTheHighestUnlockedLevel) {
  struct Case {
    const char* name;
    int maxUnlocked;  // below 0: a fresh install, no keys
    int current;
    int page;
  };
  for (const Case& c : {Case{"fresh install", -1, 0, 0}, Case{"17 unlocked", 17, 3, 0}, Case{"18 unlocked", 18, 18, 18},
                        Case{"40 unlocked, playing 38", 40, 38, 36}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.maxUnlocked >= 0) Progress(c.maxUnlocked, c.current);
    OpenTheGrid();
    ExpectPage(c.page, std::max(c.maxUnlocked, 0), c.current);
  }
  // Fresh install, spelled out: 01 is open and marked, 02 to 18 are locked.
  SetUp();
  OpenTheGrid();
  EXPECT_EQ(Widget("LevelButton01Label").GetComponent<platform::Text>()->text, "01");
  EXPECT_EQ(Widget("LevelButton18Label").GetComponent<platform::Text>()->text, "18");
  EXPECT_TRUE(Widget("LevelButton18Lock").activeSelf());
}

// A damaged save's extreme unlock count opens a page whose numbers still count up one by
// one: the level numbers never wrap (the sanitized build would stop at the overflow).
TEST_F(LevelGrid, AnExtremeUnlockCountStillOpensAPageThatCountsUp) {
  for (const int maxUnlocked : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(maxUnlocked);
    SetUp();
    Progress(maxUnlocked, 0);
    OpenTheGrid();
    for (int slot = 1; slot < kButtons; ++slot) {
      EXPECT_EQ(std::stoll(LookOf(slot).label), std::stoll(LookOf(slot - 1).label) + 1) << "slot " << slot;
    }
  }
}

TEST_F(LevelGrid, TheLogSaysTheUnlockCountEachTimeTheGridShows) {
  std::vector<std::string> lines;
  platform::Log::Sink previous =
      platform::Log::SetSink([&lines](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
  Progress(18);
  OpenTheGrid();
  Press("LevelBack");
  Progress(19);
  Press("CareerMode");
  platform::Log::SetSink(previous);
  std::vector<std::string> grid;
  for (const std::string& line : lines) {
    if (line.starts_with("max unlocked levels")) grid.push_back(line);
  }
  EXPECT_EQ(grid, (std::vector<std::string>{"max unlocked levels 18", "max unlocked levels 19"}));
}

// A locked level takes no press: nothing is stored and nothing loads.
TEST_F(LevelGrid, ALockedButtonTakesNoPress) {
  Progress(2, 1);
  OpenTheGrid();
  Press("LevelButton04");
  world->AdvanceGameTime(2);
  world->RunFrame();
  EXPECT_EQ(world->store().GetInt("currentlevel"), 1);
  EXPECT_FALSE(menu().loadingCanvas->activeSelf());
  EXPECT_EQ(world->engine().activeScene().buildIndex(), kMenuScene);
}

// Page 126 of 150 levels: next goes to 144 (126 < 132), next again hides itself and stays;
// previous shows it again. A page turned by hand is forgotten once the grid shows again.
TEST_F(LevelGrid, NextStopsOnTheLastPageAndHidesItself) {
  ASSERT_EQ(GameCatalogues::Shared().levels().count(), 150);
  Progress(130, 130);
  OpenTheGrid();
  ExpectPage(126, 130, 130);
  Press("LevelNext");
  ExpectPage(144, 130, 130);
  EXPECT_TRUE(Widget("LevelNext").activeSelf());
  EXPECT_TRUE(Widget("LevelPrevious").activeSelf());
  Press("LevelNext");
  EXPECT_FALSE(grid().nextBtn->activeSelf());
  ExpectPage(144, 130, 130);
  Press("LevelPrevious");
  EXPECT_TRUE(grid().nextBtn->activeSelf());
  ExpectPage(126, 130, 130);
  Press("LevelPrevious");
  Press("LevelPrevious");
  ExpectPage(90, 130, 130);
  Press("LevelBack");
  Press("CareerMode");
  ExpectPage(126, 130, 130);
}

// On page 0 previous hides itself and stays; next shows it again.
TEST_F(LevelGrid, PreviousOnTheFirstPageHidesItself) {
  OpenTheGrid();
  Press("LevelPrevious");
  EXPECT_FALSE(grid().previouBtn->activeSelf());
  ExpectPage(0, 0, 0);
  Press("LevelNext");
  EXPECT_TRUE(grid().previouBtn->activeSelf());
  ExpectPage(18, 0, 0);
  EXPECT_EQ(LookOf(0).label, "19");
  EXPECT_TRUE(LookOf(0).lock);
}

// All 150 unlocked: page 144; 145 to 149 shown, 150 and 151 unlocked but hidden (the last
// level is reached by "next" in play), 152 to 162 locked and left as they were.
TEST_F(LevelGrid, WithEveryLevelUnlockedTheLastOnesAreHidden) {
  ASSERT_EQ(GameCatalogues::Shared().levels().count(), 150);
  Progress(150, 149);
  OpenTheGrid();
  EXPECT_EQ(grid()._mintLimit, 144);
  for (int slot = 0; slot < kButtons; ++slot) {
    SCOPED_TRACE(slot);
    const Look look = LookOf(slot);
    EXPECT_EQ(look.label, std::to_string(145 + slot));
    EXPECT_EQ(look.clickable, slot <= 6);
    EXPECT_EQ(look.lock, slot > 6);
    EXPECT_EQ(look.shown, slot <= 4 || slot > 6);
  }
  // A page back, every button is shown and open again.
  Press("LevelPrevious");
  for (int slot = 0; slot < kButtons; ++slot) EXPECT_TRUE(LookOf(slot).shown) << slot;
}

// The grid's test switch writes its count on every opening.
TEST_F(LevelGrid, TheTestSwitchForcesTheUnlockCountOnEveryOpening) {
  grid().testLevels = true;
  grid().unlockLevels = 40;
  Progress(3);
  OpenTheGrid();
  EXPECT_EQ(world->store().GetInt("maxunlockedLevels"), 40);
  ExpectPage(36, 40, 0);
  Press("LevelBack");
  Progress(100);
  Press("CareerMode");
  EXPECT_EQ(world->store().GetInt("maxunlockedLevels"), 40);
  ExpectPage(36, 40, 0);
}

// Pressing 05: "currentlevel" 4, the loading overlay over the grid, and 1.5 s later the
// play scene plays level index 4.
TEST_F(LevelGrid, PressingALevelLoadsItInThePlaySceneAfterTheOverlay) {
  Progress(10, 8);
  OpenTheGrid();
  Press("LevelButton05");
  EXPECT_EQ(world->store().GetInt("currentlevel"), 4);
  EXPECT_TRUE(menu().loadingCanvas->activeSelf());
  EXPECT_FALSE(menu().adLoadingCanvas->activeSelf());
  world->AdvanceGameTime(1.4);
  world->RunFrame();
  EXPECT_EQ(world->engine().activeScene().buildIndex(), kMenuScene);
  world->AdvanceGameTime(0.2);
  world->RunFrames(3);
  ASSERT_EQ(world->engine().activeScene().buildIndex(), kPlayScene);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  EXPECT_EQ(GameManager::instance->CurrentLevel(), 4);
}

}  // namespace
