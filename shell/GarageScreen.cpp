/*
 * Builds the garage in two separate trees: a 3D corner with the stand, walls and camera, and a UI
 * canvas drawn over it. CarGarageManager sits on the corner and receives pointers to the canvas's
 * controls, while the canvas lists the corner as something to show alongside itself. Browse, buy
 * and video clicks are hooked up by the manager's Start; only the back and DRIVE buttons get their
 * handlers here. Both trees are left inactive at the end.
 */
#include "shell/GarageScreen.h"

#include <memory>
#include <string>

#include "ads/ActivityCounter.h"
#include "core/Quaternion.h"
#include "level/KeepsClearOfBanner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "progression/CarGarageManager.h"
#include "progression/TopBar.h"
#include "shell/GarageCamera.h"
#include "shell/MainMenuManager.h"
#include "shell/MenuPage.h"
#include "shell/ShowsAlongside.h"

using platform::Color;
using platform::GameObject;
using platform::UiFactory;
using V2 = core::Vector2;
using V3 = core::Vector3;

namespace {

constexpr V2 kBottom = platform::UiAnchor::Bottom;
constexpr V2 kBottomRight = platform::UiAnchor::BottomRight;
constexpr V2 kLeft = platform::UiAnchor::Left;
constexpr V2 kRight = platform::UiAnchor::Right;

/// Where the garage camera stands, looking at the middle of the stand (m).
constexpr V3 kCameraPosition{5.2f, 2.6f, 6.2f};

using menu_page::IconOf;

// Adds one coloured mesh as a child of the corner, so hiding the corner hides it too. The mesh is
// taken by value and moved into shared, read-only storage owned by the renderer.
void Solid(platform::Engine& engine, GameObject& corner, const std::string& name, platform::Mesh mesh, V3 centre,
           Color color) {
  GameObject& part = engine.CreateObject(name, &corner.transform());
  part.transform().SetLocalPosition(centre);
  auto& renderer = part.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::make_shared<const platform::Mesh>(std::move(mesh));
  renderer.color = color;
  renderer.castShadows = false;
}

/// The corner of a garage the car stands in: a floor, two walls and the camera.
GameObject& BuildCorner(platform::Engine& engine, const platform::UiTheme& theme) {
  GameObject& corner = engine.CreateObject("GarageCorner");
  Solid(engine, corner, "GarageFloor", platform::MeshShapes::Plane(30, 30), {0, 0, 0}, {0.42f, 0.44f, 0.47f, 1});
  Solid(engine, corner, "GarageStand", platform::MeshShapes::Cylinder(3.4f, 0.04f, 40), {0, 0.02f, 0},
        {0.55f, 0.57f, 0.6f, 1});
  // A wall 8 high centred at height 4 rests on the floor at 0. Both walls lie on the negative
  // side, at z = -7 and x = -7, while the camera stands at positive x and z, so they form the
  // background and never come between it and the car.
  Solid(engine, corner, "GarageBackWall", platform::MeshShapes::Box({30, 8, 0.3f}), {0, 4, -7},
        {0.26f, 0.29f, 0.34f, 1});
  Solid(engine, corner, "GarageSideWall", platform::MeshShapes::Box({0.3f, 8, 30}), {-7, 4, 0},
        {0.3f, 0.33f, 0.38f, 1});

  // A child of the corner, so this camera is active only while the garage is.
  GameObject& view = engine.CreateObject("GarageCamera", &corner.transform());
  view.transform().SetLocalPosition(kCameraPosition);
  auto& camera = view.AddComponent<platform::Camera>();
  camera.backgroundColor = theme.colors.screen;
  camera.depth = -1;
  auto& framing = view.AddComponent<GarageCamera>();
  framing.target = {0, 0.2f, 0};  // below the car: it stands above the price and the bars
  // These sizes replace the component's defaults. The width sets the angle on screens with an
  // aspect below 6.2 / 6.5, about 0.95, and the height sets it on wider ones.
  framing.width = 6.2f;
  framing.height = 6.5f;
  // Aims the camera at build time; GarageCamera repeats this in its LateUpdate.
  view.transform().LookAt(framing.target);
  return corner;
}

/// One labelled stat bar of the garage; returns its fill.
platform::Image& StatBar(UiFactory& ui, GameObject& block, const std::string& name, const std::string& label,
                         V2 offset) {
  const platform::UiTheme& theme = ui.theme();
  ui.Label(block, name + "Label", kLeft, {offset.x, offset.y}, {200, 50}, label, theme.type.small, theme.colors.text,
           platform::TextAnchor::MiddleLeft);
  // The label takes the first 200 units and the bar the next 240, so one stat is 440 wide from its
  // offset.
  platform::Image& back = ui.Panel(block, name, kLeft, {offset.x + 200, offset.y}, {240, 28}, theme.colors.neutral);
  back.raycastTarget = false;
  // The fill is a child of the back and has the same size, so a fraction of 1 covers it exactly
  // and 0.5 covers 120 of its 240 units.
  platform::Image& fill = ui.Panel(back.gameObject(), name + "Fill", kLeft, {0, 0}, {240, 28}, theme.colors.go);
  fill.raycastTarget = false;
  fill.type = platform::ImageType::Filled;
  fill.fillMethod = platform::FillMethod::Horizontal;
  return fill;
}

}  // namespace

void BuildGarage(UiFactory& ui, platform::Engine& engine, MainMenuManager& menu,
                 const std::vector<core::CarData>& cars) {
  const platform::UiTheme& theme = ui.theme();
  const platform::UiTheme::Palette& colors = theme.colors;

  GameObject& corner = BuildCorner(engine, theme);
  // The manager's pointers must be set before its Start runs: Start skips a null button without a
  // word, and that button would then have no click handler. Since it spawns cars under its own
  // transform, the car on show is hidden together with the corner.
  auto& garage = corner.AddComponent<CarGarageManager>();
  garage.carList = cars;

  // No backdrop: the corner's camera draws behind the screen, and the middle stays clear
  // for the car.
  GameObject& canvas = menu_page::Page(ui, "GarageCanvas", 1, false);
  menu.garageCanvas = &canvas;
  canvas.AddComponent<ActivityCounter>();  // each visit counts toward the next interstitial
  // The corner has no parent, so the canvas's own visibility does not reach it; this entry ties
  // the two together.
  canvas.AddComponent<ShowsAlongside>().shows.push_back(&corner);

  menu_page::Heading(ui, canvas, "GARAGE");

  // The balance, so a purchase shows at once what it cost.
  GameObject& coins =
      ui.RoundedPanel(canvas, "GarageCoinBar", platform::UiAnchor::TopLeft, {40, -40}, {320, 100}, colors.ink)
          .gameObject();
  ui.Icon(coins, "GarageCoinBarIcon", kLeft, {20, 0}, {70, 70}, "Coin", colors.caution);
  auto& topBar = coins.AddComponent<TopBar>();
  // The "0" is a placeholder that TopBar replaces with the saved balance when it is enabled, and
  // again when a purchase raises onCoinsUpdate.
  topBar.coinsTxt = &ui.Label(coins, "GarageCoinBalance", kLeft, {110, 0}, {190, 100}, "0", theme.type.body,
                              colors.text, platform::TextAnchor::MiddleLeft);
  coins.AddComponent<KeepsClearOfBanner>().bannerPosition = platform::AdPosition::Top;

  // The price of a locked car, and the way to buy it: there is no buying an owned car.
  GameObject& price = ui.RoundedPanel(canvas, "CarPriceBlock", kBottom, {0, 345}, {560, 110}, colors.ink).gameObject();
  ui.Icon(price, "CarPriceLock", kLeft, {20, 0}, {60, 60}, "Lock", colors.light);
  ui.Icon(price, "CarPriceCoin", kLeft, {95, 0}, {60, 60}, "Coin", colors.caution);
  // Left blank here; CheckifCarLock writes the price when a locked car comes on show.
  garage.carPrice = &ui.Label(price, "CarPrice", kLeft, {170, 0}, {180, 110}, "", theme.type.body, colors.text,
                              platform::TextAnchor::MiddleLeft);
  garage.buyButton = &ui.TextButton(price, "BuyCar", kRight, {-15, 0}, {200, 84}, "BUY", colors.go);
  // The manager hides this whole block for an owned car, which takes the buy button away with it.
  garage.carPriceContainerObj = &price;

  garage.previousButton = &ui.IconButton(canvas, "CarPrevious", kLeft, {40, 0}, {120, 160}, "Arrow", colors.neutral);
  // Both buttons use the same arrow picture; turning it by 90 and -90 degrees makes the two point
  // in opposite directions.
  IconOf(*garage.previousButton).transform().SetLocalRotation(core::Quaternion::Euler(0, 0, 90));
  garage.nextButton = &ui.IconButton(canvas, "CarNext", kRight, {-40, 0}, {120, 160}, "Arrow", colors.neutral);
  IconOf(*garage.nextButton).transform().SetLocalRotation(core::Quaternion::Euler(0, 0, -90));

  GameObject& stats = ui.RoundedPanel(canvas, "CarStats", kBottom, {0, 175}, {960, 150}, colors.ink).gameObject();
  stats.GetComponent<platform::Image>()->raycastTarget = false;
  // Two columns of two: at 440 wide, the left one runs from 30 to 470 and the right one from 500
  // to 940, inside the 960-wide panel.
  garage.speedImage = &StatBar(ui, stats, "SpeedBar", "SPEED", {30, 35});
  garage.steerAngleImage = &StatBar(ui, stats, "SteerBar", "STEERING", {500, 35});
  garage.brakeImage = &StatBar(ui, stats, "BrakeBar", "BRAKE", {30, -35});
  garage.nosImage = &StatBar(ui, stats, "BoostBar", "BOOST", {500, -35});

  // The handlers here and on DRIVE hold menu by reference, so it must live as long as these
  // buttons can be clicked.
  menu_page::BackButton(ui, canvas, "GarageCanvasBack", [&menu] { menu.ShowGarage(false); });
  garage.playgameButton = &ui.TextButton(
                                 canvas, "GarageNext", kBottomRight, {-40, 40}, {340, 110}, "DRIVE", colors.go,
                                 [&menu] { menu.ShowModeSelection(true); }, "Next")
                               .gameObject();
  // Where DRIVE stands: the two never show together.
  garage.watchvideoAdButton = &ui.TextButton(canvas, "UnlockCarByVideo", kBottomRight, {-40, 40}, {340, 110}, "UNLOCK",
                                             colors.action, {}, "Play")
                                   .gameObject();
  // Hidden until CheckifCarLock finds a locked car on show; it then hides DRIVE and shows this
  // button in the same place.
  garage.watchvideoAdButton->SetActive(false);

  // Everything is wired before the page is put away, and menu.garageCanvas gives the menu its
  // handle to it.
  canvas.SetActive(false);
  corner.SetActive(false);
}
