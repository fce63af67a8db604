#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/ads/AdOutcome.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/HeadlessDeviceServices.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTheme.h"
#include "shell/AudioManager.h"
#include "shell/InhouseAds.h"
#include "shell/MainMenuManager.h"
#include "shell/MenuSettings.h"
#include "shell/Rate.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"
#include "tests/game/AdRig.h"

using platform::GameObject;

namespace {

constexpr std::string_view kListing = "https://play.google.com/store/apps/details?id=com.quellstone.carparking";
constexpr std::string_view kReferrer = "&referrer=utm_source_quellstone";
constexpr double kInterstitialDelay = 0.5;  // the overlay's time before the interstitial (s)

/// The game's scenes with the menu loaded after the ads' start-up, as the boot scene
/// leaves it: a fresh install, the coordinator up and every format loaded (the
/// interstitial as `interstitial` says).
class MenuScene : public ::testing::Test {
 protected:
  void TearDown() override {
    ads.reset();
    world.reset();
  }

  void Enter(platform::AdOutcome interstitial = platform::AdOutcome::Fill, bool withCoordinator = true,
             platform::Screen screen = {}) {
    ads.reset();
    world.reset();
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    config.ads = AdRig::Network();
    config.screen = screen;
    world = std::make_unique<platform::TestWorld>(std::move(config));
    ads = std::make_unique<AdRig>(*world, withCoordinator, false);
    ads->network.Script(platform::AdFormat::Interstitial, interstitial);
    if (withCoordinator) ads->StartUp();
    (void)world->engine().LoadSceneAsync(kMenuScene);
    world->RunFrames(2);  // loads, then starts
    ASSERT_NE(MainMenuManager::instance.get(), nullptr);
  }

  MainMenuManager& menu() { return *MainMenuManager::instance; }
  platform::HeadlessDeviceServices& device() {
    return dynamic_cast<platform::HeadlessDeviceServices&>(world->engine().device());
  }
  GameObject* Find(std::string_view name) { return world->engine().Find(name); }
  GameObject& Widget(std::string_view name) {
    GameObject* found = Find(name);
    if (!found) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    return *found;
  }
  void Press(std::string_view name) { world->Press(Widget(name)); }
  static bool Shown(const GameObject* canvas) { return canvas && canvas->activeSelf(); }
  int Counter() { return ads->coordinator->activityCounter; }

  /// Main menu, garage, mode selection: where the level grid's button is.
  void GoToTheModeSelection() {
    Press("PlayButton");
    Press("GarageNext");
    ASSERT_TRUE(Shown(menu().modeSelectionCanvas));
  }

  std::unique_ptr<platform::TestWorld> world;
  std::unique_ptr<AdRig> ads;
};

TEST_F(MenuScene, StartsOnTheMainMenuWithTheCounterAtThreeAndTheCoinBalance) {
  Enter();
  world->store().SetInt("coins", 0);
  EXPECT_TRUE(Shown(menu().mainMenuCanvas));
  for (GameObject* hidden : {menu().garageCanvas, menu().modeSelectionCanvas, menu().levelCanvas, menu().settingsCanvas,
                             menu().quiteCanvas, menu().adLoadingCanvas, menu().loadingCanvas}) {
    EXPECT_FALSE(Shown(hidden)) << hidden->name();
  }
  EXPECT_EQ(Counter(), 3);
  EXPECT_EQ(Widget("CoinBalance").GetComponent<platform::Text>()->text, "0");
}

TEST_F(MenuScene, TheCoinBalanceShowsTheSavedCoins) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  world = std::make_unique<platform::TestWorld>(std::move(config));
  world->store().SetInt("coins", 1234);
  (void)world->engine().LoadSceneAsync(kMenuScene);
  world->RunFrames(2);
  EXPECT_EQ(Widget("CoinBalance").GetComponent<platform::Text>()->text, "1234");
}

// One row per screen state, pressed in order as a player would: the banners afterwards.
TEST_F(MenuScene, EachScreenStatePlacesTheBanners) {
  struct Step {
    const char* press;  // empty: the menu has just started
    bool banner;
    bool rect;
  };
  const Step steps[] = {
      {"", true, false},              // menu scene started
      {"QuitButton", false, true},    // quit confirmation open
      {"QuitNoButton", true, false},  // quit cancelled
      {"SettingsButton", false, true},
      {"SettingsClose", true, false},
      {"QuitButton", false, true},
      {"QuitYesButton", false, false},  // standard banner unchanged (hidden by the quit), rect hidden
  };
  Enter();
  for (const Step& step : steps) {
    SCOPED_TRACE(*step.press ? step.press : "start");
    if (*step.press) Press(step.press);
    EXPECT_EQ(ads->BannerShown(), step.banner);
    EXPECT_EQ(ads->RectShown(), step.rect);
  }
  EXPECT_TRUE(device().quitRequested()) << "yes quits the game";
  EXPECT_TRUE(world->engine().quitRequested()) << "the loop ends, and the runner flushes the save";
}

TEST_F(MenuScene, TheScreensLeadFromTheMainMenuToTheGridAndBack) {
  Enter(platform::AdOutcome::NoFill);
  Press("PlayButton");
  EXPECT_TRUE(Shown(menu().garageCanvas));
  EXPECT_FALSE(Shown(menu().mainMenuCanvas));
  Press("GarageNext");
  EXPECT_TRUE(Shown(menu().modeSelectionCanvas));
  EXPECT_FALSE(Shown(menu().garageCanvas));
  EXPECT_FALSE(Shown(menu().levelCanvas));
  Press("CareerMode");
  EXPECT_TRUE(Shown(menu().levelCanvas));
  Press("LevelBack");
  EXPECT_FALSE(Shown(menu().levelCanvas));
  EXPECT_TRUE(Shown(menu().garageCanvas));
  EXPECT_EQ(world->engine().ui().PressTargetAt(platform::UiTestDriver::CenterOf(Widget("CareerMode"))),
            &Widget("CareerMode"))
      << "back from the grid lands on the mode selection";
  Press("ModeSelectionCanvasBack");
  EXPECT_FALSE(Shown(menu().modeSelectionCanvas));
  Press("GarageCanvasBack");
  EXPECT_TRUE(Shown(menu().mainMenuCanvas));
  EXPECT_FALSE(Shown(menu().garageCanvas));
}

// The level-grid button with an interstitial loaded, with none, and with one that loaded
// but fails to open: the grid opens in every case, and the overlay never stays up.
TEST_F(MenuScene, TheLevelGridButtonShowsADueInterstitialFirst) {
  struct Case {
    const char* name;
    platform::AdOutcome interstitial;
  };
  for (const Case& c : {Case{"loaded", platform::AdOutcome::Fill}, Case{"none", platform::AdOutcome::NoFill},
                        Case{"fails to open", platform::AdOutcome::FailToOpen}}) {
    SCOPED_TRACE(c.name);
    Enter(c.interstitial);
    GoToTheModeSelection();
    const int counterBefore = Counter();
    EXPECT_EQ(counterBefore, 5) << "3 at start, then a count each for the garage and the mode selection";
    Press("CareerMode");
    if (c.interstitial == platform::AdOutcome::NoFill) {
      EXPECT_TRUE(Shown(menu().levelCanvas)) << "no interstitial: the grid at once";
      EXPECT_FALSE(Shown(menu().adLoadingCanvas));
      EXPECT_EQ(Counter(), counterBefore) << "and the counter is left as it was";
      continue;
    }
    EXPECT_TRUE(Shown(menu().adLoadingCanvas));
    EXPECT_FALSE(Shown(menu().levelCanvas));
    EXPECT_TRUE(menu().IsInvoking("ShowDelayedInterstitial"));
    world->AdvanceGameTime(kInterstitialDelay - 0.1);
    EXPECT_FALSE(ads->FullScreenShowing()) << "the overlay shows for 0.5 s first";
    world->AdvanceGameTime(0.1);
    world->AdvanceRealTime(AdRig::kLatencySeconds * 2);
    EXPECT_EQ(Counter(), 0);
    if (c.interstitial == platform::AdOutcome::Fill) {
      EXPECT_TRUE(ads->FullScreenShowing());
      EXPECT_FALSE(Shown(menu().levelCanvas)) << "the grid waits for the close";
      ASSERT_TRUE(ads->WatchToTheEndAndClose());
    } else {
      EXPECT_FALSE(ads->FullScreenShowing());
      EXPECT_TRUE(Shown(menu().adLoadingCanvas)) << "no close will come; the overlay waits out the time-out";
      world->AdvanceRealTime(menu().adOpenTimeout);
    }
    EXPECT_TRUE(Shown(menu().levelCanvas));
    EXPECT_FALSE(Shown(menu().adLoadingCanvas));
    EXPECT_FALSE(Shown(menu().garageCanvas));
    // The grid is reachable: its back button takes a press.
    Press("LevelBack");
    EXPECT_TRUE(Shown(menu().garageCanvas));
  }
}

// Without a coordinator (a run past the boot scene that left it out) the menu skips every
// ad step and the grid opens at once.
TEST_F(MenuScene, WithoutTheCoordinatorTheGridOpensAtOnce) {
  Enter(platform::AdOutcome::Fill, false);
  GoToTheModeSelection();
  Press("CareerMode");
  EXPECT_TRUE(Shown(menu().levelCanvas));
  Press("LevelBack");
  Press("ModeSelectionCanvasBack");
  Press("GarageCanvasBack");
  for (const char* press : {"SettingsButton", "SettingsClose", "QuitButton", "QuitNoButton"}) Press(press);
  EXPECT_FALSE(Shown(menu().quiteCanvas));
}

// After the ad the counter is 0: going back and pressing again opens the grid at once,
// until three activity counts have come in.
TEST_F(MenuScene, AfterTheAdTheNextOneWaitsForThreeActivityCounts) {
  Enter();
  GoToTheModeSelection();
  Press("CareerMode");
  world->AdvanceGameTime(kInterstitialDelay);
  world->AdvanceRealTime(AdRig::kLatencySeconds * 2);
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  EXPECT_EQ(Counter(), 0);
  ads->LetTheNextAdLoad();
  ASSERT_TRUE(ads->interstitial().IsInterLoaded());

  Press("LevelBack");  // the garage shows again: 1
  EXPECT_EQ(Counter(), 1);
  Press("CareerMode");
  EXPECT_TRUE(Shown(menu().levelCanvas)) << "counter 1: no interstitial";
  EXPECT_FALSE(Shown(menu().adLoadingCanvas));
  Press("LevelBack");  // 2
  Press("ModeSelectionCanvasBack");
  Press("GarageNext");  // 3
  EXPECT_EQ(Counter(), 3);
  Press("CareerMode");
  EXPECT_TRUE(Shown(menu().adLoadingCanvas)) << "three counts later the next one is due";
  world->AdvanceGameTime(kInterstitialDelay);
  world->AdvanceRealTime(AdRig::kLatencySeconds * 2);
  EXPECT_TRUE(ads->FullScreenShowing());
}

// An interstitial still up when the time-out runs out: the grid opens under it, and the
// close that follows changes nothing (the overlay and the garage keep their state).
TEST_F(MenuScene, AnAdStillUpAtTheTimeOutKeepsTheGridItOpened) {
  Enter();
  GoToTheModeSelection();
  Press("CareerMode");
  world->AdvanceGameTime(kInterstitialDelay);
  world->AdvanceRealTime(AdRig::kLatencySeconds * 2);
  ASSERT_TRUE(ads->FullScreenShowing());
  world->AdvanceRealTime(menu().adOpenTimeout);  // nobody presses the close
  ASSERT_TRUE(Shown(menu().levelCanvas));
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  EXPECT_TRUE(Shown(menu().levelCanvas));
  EXPECT_FALSE(Shown(menu().garageCanvas));
  EXPECT_FALSE(Shown(menu().adLoadingCanvas));
}

// The stars as the player sets them, and what RATE NOW does with 3 and with 4.
TEST_F(MenuScene, TheStarsSetTheRatingAndOnlyAHighOneOpensTheStoreListing) {
  const platform::UiTheme::Palette colors = platform::UiTheme::Standard().colors;
  struct Case {
    int star;  // pressed, 0-based
    bool opensListing;
  };
  for (const Case& c : {Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE("star " + std::to_string(c.star));
    Enter();
    Rate& rate = *Widget("MainMenuManager").GetComponent<Rate>();
    EXPECT_EQ(rate.StarsCount, 5) << "the whole row is lit at start";
    Press("RateButton");
    ASSERT_TRUE(Shown(rate.RatePanel));
    Press("RateStar" + std::to_string(c.star));
    EXPECT_EQ(rate.StarsCount, c.star + 1);
    ASSERT_EQ(rate.stars.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const platform::Image& star = *rate.stars[i]->GetComponent<platform::Image>();
      EXPECT_EQ(star.sprite, "Star");
      EXPECT_EQ(star.color, i <= c.star ? colors.caution : colors.spent) << "star " << i;
    }
    Press("RateNowButton");
    EXPECT_FALSE(Shown(rate.RatePanel)) << "RATE NOW closes the panel in every case";
    const std::vector<std::string> expected =
        c.opensListing ? std::vector<std::string>{std::string(kListing)} : std::vector<std::string>{};
    EXPECT_EQ(device().openedUrls(), expected);
  }
}

TEST_F(MenuScene, NotNowClosesTheRatingAndRateUsOpensTheListing) {
  Enter();
  Press("RateButton");
  Press("RateLaterButton");
  EXPECT_FALSE(Find("RateWindow"));
  Press("QuitButton");
  Press("RateUsButton");
  Press("QuitNoButton");
  Press("MoreGamesButton");
  const std::vector<std::string> expected = {std::string(kListing), MenuSettings{}.moreGamesUrl};
  EXPECT_EQ(device().openedUrls(), expected);
}

// The two tiles take turns every 3 s of game time while the main menu shows; each opens
// its game's link with our referrer.
TEST_F(MenuScene, ThePromotionTilesTakeTurnsAndOpenTheirLinksWithTheReferrer) {
  Enter();
  const MenuSettings shipped = MenuSettingsFile::LoadShipped().settings;
  auto shownTile = [&]() -> std::string {
    const bool a = Find("PromotionTileA") != nullptr;
    const bool b = Find("PromotionTileB") != nullptr;
    return a == b ? "both or neither" : a ? "A" : "B";
  };
  EXPECT_EQ(shownTile(), "B") << "the first turn comes as the block shows";
  Press("PromotionTileB");
  world->AdvanceGameTime(3);
  EXPECT_EQ(shownTile(), "A");
  Press("PromotionTileA");
  world->AdvanceGameTime(3);
  EXPECT_EQ(shownTile(), "B");
  const std::vector<std::string> expected = {shipped.promotionTiles[1].url + std::string(kReferrer),
                                             shipped.promotionTiles[0].url + std::string(kReferrer)};
  EXPECT_EQ(device().openedUrls(), expected);

  // Back from the garage the block shows again and takes one turn every 3 s, not two.
  Press("PlayButton");
  Press("GarageCanvasBack");
  int turns = 0;
  std::string last = shownTile();
  for (int frame = 0; frame < 9 * 60; ++frame) {
    world->RunFrame();
    if (shownTile() != last) ++turns;
    last = shownTile();
  }
  EXPECT_EQ(turns, 3);
}

TEST(InhouseAdsDelay, ADelayOfZeroLeavesTheTilesAsTheSceneSetThem) {
  platform::TestWorld world;
  InhouseAds* block = nullptr;
  world.Build([&](platform::Engine& engine) {
    GameObject& object = engine.CreateObject("PromotionBlock");
    GameObject& a = engine.CreateObject("TileA", &object.transform());
    GameObject& b = engine.CreateObject("TileB", &object.transform());
    b.SetActive(false);
    block = &object.AddComponent<InhouseAds>();
    block->delay = 0;
    block->promoTileA = &a;
    block->promoTileB = &b;
  });
  world.AdvanceGameTime(10);
  EXPECT_TRUE(block->promoTileA->activeSelf());
  EXPECT_FALSE(block->promoTileB->activeSelf());
  EXPECT_FALSE(block->IsInvoking("Toggle"));
}

// The menu's settings on a fresh install and with the one stored volume the play scene
// turns down: in the menu the music plays at what is stored.
TEST_F(MenuScene, TheSettingsPanelShowsTheStoredSettingsAndTheMenuKeepsAVolumeOf0Point3) {
  struct Case {
    const char* name;
    bool storeMusic;
    float stored;
    float expected;
  };
  for (const Case& c : {Case{"empty store", false, 0, 0.2f}, Case{"stored 0.3", true, 0.3f, 0.3f}}) {
    SCOPED_TRACE(c.name);
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    if (c.storeMusic) world->store().SetFloat("music", c.stored);
    (void)world->engine().LoadSceneAsync(kMenuScene);
    world->RunFrames(2);
    const Settings& settings = *Widget("Settings").GetComponent<Settings>();
    ASSERT_NE(settings.audioSource, nullptr) << "the panel drives the menu's music";
    EXPECT_EQ(settings.audioSource, Widget("Music").GetComponent<platform::AudioSource>());
    EXPECT_FLOAT_EQ(settings.audioSource->volume(), c.expected);
    EXPECT_FLOAT_EQ(settings.slider->value(), c.expected);
    EXPECT_TRUE(settings.audioSource->isPlaying());
    EXPECT_EQ(world->store().GetInt("controlType", -1), 1) << "option 1 is chosen, and stored, at once";
  }
}

// The menu's buttons play the bank's click.
TEST_F(MenuScene, TheMenusButtonsClick) {
  Enter(platform::AdOutcome::NoFill);
  const AudioManager& bank = *Widget("SoundBank").GetComponent<AudioManager>();
  const platform::AudioSource* click = nullptr;
  for (const Sounds& entry : bank.sounds) {
    if (entry.name == "click") click = entry._audioSource;
  }
  ASSERT_NE(click, nullptr);
  for (const char* press : {"PlayButton", "GarageNext", "CareerMode", "SettingsClose"}) {
    SCOPED_TRACE(press);
    if (std::string_view(press) == "SettingsClose") {
      Press("LevelBack");
      Press("ModeSelectionCanvasBack");
      Press("GarageCanvasBack");
      Press("SettingsButton");
      world->AdvanceGameTime(1);  // the last click has ended
    }
    ASSERT_FALSE(click->isPlaying());
    Press(press);
    EXPECT_TRUE(click->isPlaying());
    world->AdvanceGameTime(1);
  }
}

// Every button of every screen can be pressed where it is drawn, inside the screen, in
// landscape and in portrait.
TEST_F(MenuScene, EveryButtonIsOnTheScreenAndUncoveredInBothOrientations) {
  struct Screen {
    const char* name;
    int width, height;
  };
  struct Visit {
    const char* screen;
    std::vector<const char*> presses;  // from the main menu
    std::vector<const char*> buttons;
  };
  const std::vector<Visit> visits = {
      {"main menu",
       {},
       {"PlayButton", "SettingsButton", "RateButton", "QuitButton", "PromotionTileB", "MoreGamesButton"}},
      {"garage", {"PlayButton"}, {"GarageCanvasBack", "GarageNext"}},
      {"mode selection", {"PlayButton", "GarageNext"}, {"CareerMode", "BallTestMode", "ModeSelectionCanvasBack"}},
      {"level grid",
       {"PlayButton", "GarageNext", "CareerMode"},
       {"LevelButton01", "LevelButton18", "LevelPrevious", "LevelNext", "LevelBack"}},
      {"settings", {"SettingsButton"}, {"SettingsClose"}},
      {"rating", {"RateButton"}, {"RateStar0", "RateStar4", "RateNowButton", "RateLaterButton"}},
      {"quit", {"QuitButton"}, {"QuitYesButton", "QuitNoButton", "RateUsButton"}},
  };
  for (const Screen& size : {Screen{"landscape", 1920, 1080}, Screen{"portrait", 1080, 1920}}) {
    platform::Screen screen;
    screen.Resize(size.width, size.height);
    screen.dpi = 400;  // a phone: the banners are large
    for (const Visit& visit : visits) {
      SCOPED_TRACE(std::string(size.name) + ", " + visit.screen);
      Enter(platform::AdOutcome::NoFill, true, screen);
      for (const char* press : visit.presses) Press(press);
      world->AdvanceGameTime(0.5);  // windows have popped in and moved out of the banner's way
      for (const char* name : visit.buttons) {
        GameObject& button = Widget(name);
        const core::Vector2 centre = platform::UiTestDriver::CenterOf(button);
        EXPECT_TRUE(centre.x > 0 && centre.x < size.width && centre.y > 0 && centre.y < size.height) << name;
        const GameObject* target = world->engine().ui().PressTargetAt(centre);
        EXPECT_EQ(target, &button) << name << " is covered by " << (target ? target->name() : "nothing");
      }
    }
  }
}

// A short phone on its side (480 by 320 points) leaves the rectangle banner no room beside
// or above a window: the window stays on the screen where the banner covers it least, and
// its way out can be pressed.
TEST_F(MenuScene, OnAShortLandscapePhoneEachWindowStaysOnTheScreenWithItsWayOut) {
  struct Window {
    const char* opener;
    const char* wayOut;
    GameObject* MainMenuManager::*canvas;
  };
  platform::Screen screen;
  screen.Resize(1200, 800);
  screen.dpi = 400;
  for (const Window& window : {Window{"SettingsButton", "SettingsClose", &MainMenuManager::settingsCanvas},
                               Window{"QuitButton", "QuitNoButton", &MainMenuManager::quiteCanvas}}) {
    SCOPED_TRACE(window.wayOut);
    Enter(platform::AdOutcome::NoFill, true, screen);
    Press(window.opener);
    world->AdvanceGameTime(0.5);
    const core::Vector2 centre = platform::UiTestDriver::CenterOf(Widget(window.wayOut));
    EXPECT_TRUE(centre.x > 0 && centre.x < screen.width && centre.y > 0 && centre.y < screen.height);
    EXPECT_EQ(world->engine().ui().PressTargetAt(centre), &Widget(window.wayOut));
    Press(window.wayOut);
    EXPECT_FALSE(Shown(menu().*window.canvas));
  }
}

}  // namespace

namespace {

MenuSettingsLoad ParseMenu(std::string_view text) { return MenuSettingsFile::Parse(text, "menu.json"); }

TEST(MenuSettingsFile, TheShippedFileIsGood) {
  const MenuSettingsLoad load = MenuSettingsFile::LoadShipped();
  EXPECT_TRUE(load.ok()) << load.error;
  EXPECT_EQ(load.settings.storeHost, "play.google.com");
  ASSERT_EQ(load.settings.promotionTiles.size(), 2u);
  EXPECT_FLOAT_EQ(load.settings.promotionDelay, 3);
}

// A bad file names the file and the field, and the game goes on with the defaults.
TEST(MenuSettingsFile, ABadFieldIsNamedAndTheDefaultsAreKept) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {R"({"storeHost": "play google.com"})", "storeHost"},
      {R"({"storeHost": ""})", "storeHost"},
      {R"j({"moreGamesUrl": "javascript:alert(1)"})j", "moreGamesUrl"},
      {R"({"promotionDelay": -1})", "promotionDelay"},
      {R"({"promotionDelay": 1e30})", "promotionDelay"},
      {R"({"promotionTiles": [{"title": "A", "tagline": "B", "url": "https://x.example/a?id=1"}]})", "promotionTiles"},
      {R"({"promotionTiles": [{"title": "A", "tagline": "B", "url": "https://x.example/a"},
                              {"title": "C", "tagline": "D", "url": "https://x.example/c?id=2"}]})",
       "promotionTiles[0].url"},
      {R"({"promotionTiles": [{"title": "", "tagline": "B", "url": "https://x.example/a?id=1"},
                              {"title": "C", "tagline": "D", "url": "https://x.example/c?id=2"}]})",
       "promotionTiles[0].title"},
      {R"({"promotionTile": []})", "promotionTile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MenuSettingsLoad load = ParseMenu(c.text);
    ASSERT_FALSE(load.ok());
    EXPECT_NE(load.error.find("[Menu] menu.json"), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.field), std::string::npos) << load.error;
    EXPECT_EQ(load.settings.storeHost, MenuSettings{}.storeHost);
  }
  EXPECT_TRUE(ParseMenu("{}").ok()) << "every field may be left out";
}

// The menu's banner stays up over the ball scene; on a narrow phone it spans the top, and
// the scene's back button must still take a finger.
TEST_F(MenuScene, TheBallScenesBackButtonTakesAFingerBesideTheMenusBanner) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{360, 640}, std::pair{320, 480}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    platform::Screen screen;
    screen.Resize(width, height);
    Enter(platform::AdOutcome::Fill, true, screen);
    GoToTheModeSelection();
    Press("BallTestMode");
    world->AdvanceGameTime(3.0);
    ASSERT_EQ(world->engine().activeScene().buildIndex(), kBallScene);
    const platform::Gui::Drawn* back = nullptr;
    for (const platform::Gui::Drawn& drawn : world->engine().gui().drawn()) {
      if (drawn.text == "Back") back = &drawn;
    }
    ASSERT_NE(back, nullptr);
    const core::Vector2 middle{back->rect.x + back->rect.width / 2,
                               static_cast<float>(height) - (back->rect.y + back->rect.height / 2)};
    world->input().TouchBegin(0, middle);
    world->RunFrame();
    world->input().TouchEnd(0, middle);
    world->RunFrames(2);
    EXPECT_EQ(world->engine().activeScene().buildIndex(), kMenuScene);
  }
}

// A full-screen ad over the ball scene takes Escape as it takes the back button's press.
TEST_F(MenuScene, EscapeLeavesTheBallSceneOnlyWhenNoAdCoversIt) {
  Enter();
  GoToTheModeSelection();
  Press("BallTestMode");
  world->AdvanceGameTime(3.0);
  ASSERT_EQ(world->engine().activeScene().buildIndex(), kBallScene);
  ads->coordinator->ShowInterstitialAd({});
  world->RunFrames(2);
  ASSERT_TRUE(ads->FullScreenShowing());
  world->input().KeyDown(platform::Key::Escape);
  world->RunFrames(2);
  world->input().KeyUp(platform::Key::Escape);
  world->RunFrame();
  EXPECT_EQ(world->engine().activeScene().buildIndex(), kBallScene) << "Escape went under the ad";

  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  world->RunFrame();
  world->input().KeyDown(platform::Key::Escape);
  world->RunFrames(2);
  world->input().KeyUp(platform::Key::Escape);
  EXPECT_EQ(world->engine().activeScene().buildIndex(), kMenuScene);
}

}  // namespace
