/*
 * Assembles the menu scene in one pass: BuildMenuScene makes a controller object with the menu and
 * rating components, then runs one builder per screen. The builders in the namespace below create
 * a canvas, fill it with widgets, store its pointer on the controller and bind buttons to lambdas
 * that hold references to those two components. Control later returns through these callbacks,
 * while the controller shows and hides canvases through the stored pointers. Screens built here
 * other than the main menu are left inactive. Click sounds are attached last, because that step
 * reaches only buttons that already exist.
 */
#include "shell/MenuScene.h"

#include <functional>
#include <string>

#include "ads/ActivityCounter.h"
#include "core/Quaternion.h"
#include "level/GameCatalogues.h"
#include "level/KeepsClearOfBanner.h"
#include "level/MovesOutOfBannersWay.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "progression/ButtonScript.h"
#include "progression/ProgressKeys.h"
#include "progression/TopBar.h"
#include "shell/GarageScreen.h"
#include "shell/InhouseAds.h"
#include "shell/LevelGridScreen.h"
#include "shell/MainMenuManager.h"
#include "shell/MenuBackdrop.h"
#include "shell/MenuPage.h"
#include "shell/MenuSettings.h"
#include "shell/Rate.h"
#include "shell/SceneAudio.h"
#include "shell/SettingsPanel.h"
#include "shell/ShowsAlongside.h"

using platform::Color;
using platform::GameObject;
using platform::UiFactory;
using V2 = core::Vector2;

namespace {

// Every screen is laid out for a shorter side of 1080 reference units: one centred column
// that fits 1080 wide in portrait and 1080 tall in landscape.
constexpr V2 kTopLeft = platform::UiAnchor::TopLeft;
constexpr V2 kTop = platform::UiAnchor::Top;
constexpr V2 kBottomLeft = platform::UiAnchor::BottomLeft;
constexpr V2 kBottom = platform::UiAnchor::Bottom;
constexpr V2 kBottomRight = platform::UiAnchor::BottomRight;
constexpr V2 kCentre = platform::UiAnchor::Centre;

constexpr int kStarCount = 5;
constexpr int kBallSceneAboveMenu = 2;  ///< build indices from the menu up to the pickup ball scene
constexpr float kBackdropDim = 0.45f;   ///< how much of the main page's 3D backdrop is dimmed away

using menu_page::BackButton;
using menu_page::Heading;
using menu_page::IconOf;
using menu_page::Page;

// Sort order 0 puts this page beneath the other canvases built here. Most buttons go through the
// menu controller, but RATE calls the rating component directly and a promotion tile calls its own
// block's component.
void BuildMainMenu(platform::Engine& engine, UiFactory& ui, MainMenuManager& menu, Rate& rate,
                   const MenuSettings& settings) {
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  const platform::UiTheme::TypeSizes& type = ui.theme().type;
  // The car park shows through a dim layer that keeps the text readable; drags that miss
  // every widget turn the view.
  GameObject& canvas = Page(ui, "MainMenuCanvas", 0, false);
  menu.mainMenuCanvas = &canvas;
  // The backdrop's objects are created outside this canvas, so hiding the canvas would not hide
  // them by itself; the returned list ties them to the page's visibility.
  canvas.AddComponent<ShowsAlongside>().shows = BuildMenuBackdrop(engine);
  // The theme colour is copied so that only this layer's alpha changes. With raycastTarget off,
  // the full-screen layer does not catch the drags meant for the camera's look pivot.
  Color dim = colors.screen;
  dim.a = kBackdropDim;
  ui.Backdrop(canvas, "MainMenuCanvasDim", dim).raycastTarget = false;

  // The coin balance, below the standard banner at the top.
  GameObject& coins = ui.RoundedPanel(canvas, "CoinBar", kTopLeft, {40, -40}, {320, 100}, colors.ink).gameObject();
  ui.Icon(coins, "CoinBarIcon", platform::UiAnchor::Left, {20, 0}, {70, 70}, "Coin", colors.caution);
  auto& topBar = coins.AddComponent<TopBar>();
  // The label's "0" is only its starting text; TopBar holds the pointer through which the balance
  // is shown.
  topBar.coinsTxt = &ui.Label(coins, "CoinBalance", platform::UiAnchor::Left, {110, 0}, {190, 100}, "0", type.body,
                              colors.text, platform::TextAnchor::MiddleLeft);
  coins.AddComponent<KeepsClearOfBanner>().bannerPosition = platform::AdPosition::Top;

  ui.Label(canvas, "GameTitle", kCentre, {0, 300}, {1060, 140}, "CAR PARKING", type.display, colors.text);
  ui.Label(canvas, "GameTagline", kCentre, {0, 215}, {1000, 50}, "PARK IT BEFORE THE SECOND HIT", type.caption,
           colors.caution);
  ui.TextButton(
      canvas, "PlayButton", kCentre, {0, 100}, {520, 160}, "PLAY", colors.go, [&menu] { menu.ShowGarage(true); },
      "Play");

  // The three buttons of this row are 320 wide and centred 340 apart, which leaves gaps of 20 and
  // spans -500 to 500, inside the 1080 units of the shorter side.
  ui.TextButton(
      canvas, "SettingsButton", kCentre, {-340, -60}, {320, 110}, "SETTINGS", colors.neutral,
      [&menu] { menu.ShowSettingsPanel(); }, "Cog");
  ui.TextButton(
      canvas, "RateButton", kCentre, {0, -60}, {320, 110}, "RATE", colors.action, [&rate] { rate.Ratebtn(); }, "Star");
  ui.TextButton(
      canvas, "QuitButton", kCentre, {340, -60}, {320, 110}, "QUIT", colors.stop, [&menu] { menu.QuitGame(); },
      "Cross");

  // Two games of ours taking turns, and the way to the rest of them.
  GameObject& block = ui.Widget(canvas, "PromotionBlock", kBottom, {0, 170}, {760, 150});
  auto& promotion = block.AddComponent<InhouseAds>();
  promotion.delay = settings.promotionDelay;
  // Only the first two tiles are used. With fewer in the settings, the matching pointer on the
  // promotion component is never assigned here, so code using it has to allow for null.
  for (std::size_t i = 0; i < settings.promotionTiles.size() && i < 2; ++i) {
    const PromotionTile& tile = settings.promotionTiles[i];
    const std::string name = i == 0 ? "PromotionTileA" : "PromotionTileB";
    // The link is copied into the callback because the settings are a local of BuildMenuScene and
    // are gone by the time a player clicks. Both tiles sit at the same place in the block, so they
    // must take turns being active.
    platform::Button& button = ui.TextButton(block, name, kCentre, {0, 0}, {760, 150}, "", tile.color,
                                             [&promotion, url = tile.url] { promotion.OpenUrl(url); });
    GameObject& face = button.gameObject();
    ui.Icon(face, name + "Icon", platform::UiAnchor::Left, {30, 0}, {100, 100}, "Star", colors.light);
    ui.Label(face, name + "Title", platform::UiAnchor::Left, {160, 22}, {560, 60}, tile.title, type.body, colors.text,
             platform::TextAnchor::MiddleLeft);
    ui.Label(face, name + "Tagline", platform::UiAnchor::Left, {160, -30}, {560, 44}, tile.tagline, type.small,
             colors.light, platform::TextAnchor::MiddleLeft);
    ui.Label(face, name + "Free", platform::UiAnchor::Right, {-24, 40}, {140, 40}, "FREE", 30, colors.caution,
             platform::TextAnchor::MiddleRight);
    (i == 0 ? promotion.promoTileA : promotion.promoTileB) = &face;
  }
  // Tile A is the one showing at first. The check covers settings that hold fewer than two tiles.
  if (promotion.promoTileB) promotion.promoTileB->SetActive(false);
  ui.TextButton(canvas, "MoreGamesButton", kBottom, {0, 40}, {420, 100}, "MORE GAMES", colors.neutral,
                [&menu, url = settings.moreGamesUrl] { menu.MoreGames(url); });
}

/// The ball scene opens as a level does: the loading overlay, then the load after the same
/// short wait.
void OpenBallScene(MainMenuManager& menu) {
  // The loading overlay goes up before the wait starts, so the player sees a response at once.
  // Either overlay may be null, and then the load still goes ahead.
  if (menu.loadingCanvas) menu.loadingCanvas->SetActive(true);
  if (menu.adLoadingCanvas) menu.adLoadingCanvas->SetActive(false);
  menu.InvokeCall("LoadBallScene", ButtonScript::kLoadDelaySeconds, -1, [&menu] {
    // The target is counted from the scene active when the delay ends: from the menu at build
    // index 1, adding 2 gives index 3. Inserting a scene between the two in the build order means
    // changing the constant.
    platform::Engine& engine = menu.engine();
    (void)engine.LoadSceneAsync(engine.activeScene().buildIndex() + kBallSceneAboveMenu);
  });
}

/// A large card of the mode selection: a picture, a name and a line under it.
platform::Button& ModeCard(UiFactory& ui, GameObject& parent, const std::string& name, V2 offset, Color face,
                           const std::string& icon, const std::string& title, const std::string& line,
                           std::function<void()> onClick) {
  const platform::UiTheme::TypeSizes& type = ui.theme().type;
  // The button's own text is left empty because the card places its icon, title and line itself.
  // Measured from the card's middle, the icon covers -20 to 180, the title -135 to -65 and the
  // line -195 to -145, so the three do not overlap within the 520 height.
  platform::Button& card = ui.TextButton(parent, name, kCentre, offset, {440, 520}, "", face, std::move(onClick));
  ui.Icon(card.gameObject(), name + "Icon", kCentre, {0, 80}, {200, 200}, icon, ui.theme().colors.light);
  ui.Label(card.gameObject(), name + "Title", kCentre, {0, -100}, {420, 70}, title, type.body, ui.theme().colors.text);
  ui.Label(card.gameObject(), name + "Line", kCentre, {0, -170}, {420, 50}, line, type.small, ui.theme().colors.light);
  return card;
}

void BuildModeSelection(UiFactory& ui, MainMenuManager& menu) {
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  GameObject& canvas = Page(ui, "ModeSelectionCanvas", 2);
  menu.modeSelectionCanvas = &canvas;
  canvas.AddComponent<ActivityCounter>();  // each visit counts toward the next interstitial
  Heading(ui, canvas, "SELECT MODE");
  // Cards 440 wide centred at -240 and 240 cover -460 to -20 and 20 to 460, leaving 40 between
  // them. Widening a card means moving both offsets.
  ModeCard(ui, canvas, "CareerMode", {-240, 0}, colors.go, "Play", "CAREER", "Park through the levels",
           [&menu] { menu.ShowLevelCanvas(); });
  ModeCard(ui, canvas, "BallTestMode", {240, 0}, colors.action, "Play", "BALL TEST", "Roll the ball to the coins",
           [&menu] { OpenBallScene(menu); });
  BackButton(ui, canvas, canvas.name() + "Back", [&menu] { menu.ShowModeSelection(false); });
  canvas.SetActive(false);
}

/// A modal window on its own canvas that moves out of the rectangle banner's way.
GameObject& ModalWindow(UiFactory& ui, const std::string& canvasName, int sortOrder, const std::string& windowName,
                        V2 size, const std::string& title) {
  // Returns the window, not the canvas, since callers add their widgets to the window. They reach
  // the canvas as the window's parent, so nothing may be put between the two in the hierarchy.
  GameObject& canvas = ui.Canvas(canvasName, sortOrder);
  GameObject& window = ui.Window(canvas, windowName, size, title);
  window.AddComponent<MovesOutOfBannersWay>().Place();
  canvas.SetActive(false);
  return window;
}

void BuildSettings(UiFactory& ui, MainMenuManager& menu, platform::AudioSource* music) {
  GameObject& canvas = ui.Canvas("SettingsCanvas", 5);
  // The panel builder makes its own window, so ModalWindow is not used and its steps are repeated
  // here. The music source is passed in for the panel to work on, which is why the scene's audio
  // has to exist first.
  GameObject& window = BuildSettingsPanel(ui, canvas, music, [&menu] { menu.HideSettingsPanel(); });
  window.AddComponent<MovesOutOfBannersWay>().Place();  // the rectangle banner shows with it
  canvas.SetActive(false);
  menu.settingsCanvas = &canvas;
}

void BuildRatePanel(UiFactory& ui, Rate& rate) {
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  GameObject& window = ModalWindow(ui, "RateCanvas", 5, "RateWindow", {900, 600}, "RATE US");
  // The stored object is the whole canvas, so switching the panel on or off takes the window and
  // everything in it along.
  rate.RatePanel = &window.transform().parent()->gameObject();
  ui.Label(window, "RateQuestion", kTop, {0, -130}, {860, 60}, "Enjoying the game? Tell us!", ui.theme().type.body,
           colors.text);
  // Lit and grey stars use the same picture and differ only in tint.
  rate.starimg = {"Star", colors.caution};
  rate.Starimggray = {"Star", colors.spent};
  constexpr float kSpacing = 150;
  for (int i = 0; i < kStarCount; ++i) {
    const std::string name = "RateStar" + std::to_string(i);
    // Centres the row on the window: with five stars the middle index is 2, so star 0 lands at
    // -300, star 2 at 0 and star 4 at 300. The formula also centres an even count.
    const float x = kSpacing * (static_cast<float>(i) - (kStarCount - 1) * 0.5f);
    // The index is captured by value, as the loop variable changes and then ends. It counts from
    // 0, whereas the rating in StarsCount counts from 1.
    platform::Button& star = ui.IconButton(window, name, kCentre, {x, 20}, {140, 140}, "Star", Color::clear(),
                                           [&rate, i] { rate.Starsclick(i); });
    // The icon is stored rather than the button, because the button's face is clear and the icon
    // is what changes between lit and grey. Pushing in loop order keeps the list position equal to
    // the index sent on a click.
    rate.stars.push_back(&IconOf(star));
  }
  ui.TextButton(window, "RateNowButton", kBottom, {160, 50}, {300, 110}, "RATE NOW", colors.go,
                [&rate] { rate.RateNow(); });
  ui.TextButton(window, "RateLaterButton", kBottom, {-160, 50}, {300, 110}, "NOT NOW", colors.neutral,
                [&rate] { rate.RateNO(); });
}

void BuildQuitConfirmation(UiFactory& ui, MainMenuManager& menu) {
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  // Sort order 6 places this dialog over the settings and rating canvases, which use 5.
  GameObject& window = ModalWindow(ui, "QuitCanvas", 6, "QuitWindow", {900, 560}, "QUIT GAME?");
  menu.quiteCanvas = &window.transform().parent()->gameObject();
  ui.Label(window, "QuitQuestion", kTop, {0, -140}, {860, 60}, "Leaving the car park already?", ui.theme().type.body,
           colors.text);
  ui.TextButton(
      window, "RateUsButton", kCentre, {0, -20}, {420, 100}, "RATE US", colors.action, [&menu] { menu.Rateus(); },
      "Star");
  ui.TextButton(window, "QuitYesButton", kBottom, {-160, 50}, {300, 110}, "YES", colors.stop,
                [&menu] { menu.YesQuit(); });
  ui.TextButton(window, "QuitNoButton", kBottom, {160, 50}, {300, 110}, "NO", colors.go, [&menu] { menu.No(); });
}

void BuildOverlays(UiFactory& ui, MainMenuManager& menu) {
  const platform::UiTheme& theme = ui.theme();
  // Over the mode selection while an interstitial is on its way.
  GameObject& adLoading = ui.Canvas("AdLoadingCanvas", 8);
  // Lets the backdrop cover the whole screen, including the strips outside the safe area.
  adLoading.GetComponent<platform::Canvas>()->fitSafeArea = false;
  ui.Backdrop(adLoading, "AdLoadingBackdrop", theme.colors.backdrop);
  ui.RoundedPanel(adLoading, "AdLoadingStrip", kCentre, {0, 0}, {700, 140}, theme.colors.ink, theme.windowRadius);
  ui.Label(adLoading, "AdLoadingLabel", kCentre, {0, 0}, {700, 140}, "AD LOADING...", theme.type.body,
           theme.colors.text);
  adLoading.SetActive(false);
  menu.adLoadingCanvas = &adLoading;

  // Order 20 is the highest used here, so this page covers any other screen built here while a
  // scene loads.
  GameObject& loading = Page(ui, "LoadingCanvas", 20);
  ui.Label(loading, "LoadingLabel", kCentre, {0, 0}, {800, 120}, "LOADING...", theme.type.heading, theme.colors.text);
  loading.SetActive(false);
  menu.loadingCanvas = &loading;
}

}  // namespace

void BuildMenuScene(platform::Engine& engine, const GameCatalogues& catalogues) {
  const MenuSettingsLoad load = MenuSettingsFile::LoadShipped();  // a bad file is logged; defaults then
  const MenuSettings& settings = load.settings;

  // Both components must exist before any screen is built, because the button callbacks keep
  // references to them.
  GameObject& controller = engine.CreateObject("MainMenuManager");
  MainMenuManager& menu = controller.AddComponent<MainMenuManager>();
  menu.storeHost = settings.storeHost;
  Rate& rate = controller.AddComponent<Rate>();
  rate.storeHost = settings.storeHost;

  // The menu's sounds: its loop at the stored volume, and a click for every button.
  const SceneAudio audio = AddSceneAudio(engine, SceneMusic::Menu);

  UiFactory ui(engine);
  BuildMainMenu(engine, ui, menu, rate, settings);
  BuildGarage(ui, engine, menu, catalogues.cars().garage);
  BuildModeSelection(ui, menu);
  BuildLevelGrid(ui, menu, catalogues.levels().prefabs());
  BuildSettings(ui, menu, audio.music);
  BuildRatePanel(ui, rate);
  BuildQuitConfirmation(ui, menu);
  BuildOverlays(ui, menu);
  // These pointers are dereferenced unchecked, so every builder that fills one must have run
  // before this loop. The two loading overlays are left out because they contain no buttons.
  for (GameObject* canvas : {menu.mainMenuCanvas, menu.garageCanvas, menu.modeSelectionCanvas, menu.levelCanvas,
                             menu.settingsCanvas, rate.RatePanel, menu.quiteCanvas}) {
    AddButtonClicks(*canvas, *audio.bank);
  }
}
