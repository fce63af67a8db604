#include "shell/GarageScreen.h"

#include <string>
#include <utility>

#include "ads/ActivityCounter.h"
#include "cameras/CameraOrbit.h"
#include "cameras/Rotate.h"
#include "cameras/Rotator.h"
#include "core/Quaternion.h"
#include "level/KeepsClearOfBanner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "progression/CarGarageManager.h"
#include "progression/TopBar.h"
#include "shell/GarageCamera.h"
#include "shell/MainMenuManager.h"
#include "shell/MenuPage.h"
#include "shell/Scenery.h"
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

// The orbit turns about a point over the middle of the car, level with the view it starts
// from (the orbit starts level), and the framing then aims the view down at the car. The
// player can drag it round freely, down to a view from nearly eye height and up to one
// from high over the car.
constexpr V3 kOrbitCentre{0, 2.6f, 0};  ///< (m)
constexpr V3 kLookPoint{0, 0.2f, 0};    ///< below the car's middle: it stands above the price and the bars
constexpr float kOrbitDistance = 8.1f;  ///< (m)
constexpr float kLowestPitch = -12;     ///< (degrees)
constexpr float kHighestPitch = 35;     ///< (degrees)
constexpr float kStartYaw = 220;        ///< from the front right of the car (degrees)

constexpr float kStandTop = 0.06f;        ///< the turntable's deck, where the car's wheels rest (m)
constexpr float kStandRadius = 3.4f;      ///< (m)
constexpr float kStandRate = 20;          ///< the turntable's spin (degrees per second)
constexpr int kStandMarks = 12;           ///< rim marks, so the turn reads even on a still picture
constexpr V3 kCoinPosition{0, 1.95f, 0};  ///< over the car's roof, under the heading (m)

using menu_page::IconOf;
using scenery::Solid;

/// The garage's 3D corner and the parts of it the screen works with.
struct Corner {
  GameObject* root = nullptr;
  GameObject* stand = nullptr;  ///< the turntable the car is shown on
  GameObject* coin = nullptr;   ///< spins over a locked car
  CameraOrbit* orbit = nullptr;
};

/// The turntable: a disc that turns, with marks round its rim; the car rides on its deck.
GameObject& BuildStand(platform::Engine& engine, GameObject& corner) {
  GameObject& stand = engine.CreateObject("GarageStand", &corner.transform());
  stand.transform().SetLocalPosition({0, kStandTop, 0});
  auto& spin = stand.AddComponent<Rotate>();
  spin.rotationSpeed = {0, 1, 0};
  spin.angle = kStandRate;
  platform::Mesh deck;
  scenery::Append(deck, platform::MeshShapes::Cylinder(kStandRadius, kStandTop, 40), {0, -kStandTop / 2, 0},
                  core::Quaternion::identity(), {0.55f, 0.57f, 0.6f, 1});
  const platform::Mesh mark = platform::MeshShapes::Box({0.12f, 0.01f, 0.45f});
  for (int i = 0; i < kStandMarks; ++i) {
    const core::Quaternion turn = core::Quaternion::Euler(0, 360.0f * static_cast<float>(i) / kStandMarks, 0);
    scenery::Append(deck, mark, turn * V3{0, 0.005f, kStandRadius - 0.35f}, turn, {0.78f, 0.8f, 0.83f, 1});
  }
  Solid(engine, stand, "GarageStandDisc", std::move(deck), {0, 0, 0}, Color::white());
  return stand;
}

/// The corner of a garage the car stands in: a floor, two walls, the turntable, the coin
/// and the camera that orbits the car.
Corner BuildCorner(platform::Engine& engine, const platform::UiTheme& theme) {
  Corner built;
  GameObject& corner = engine.CreateObject("GarageCorner");
  built.root = &corner;
  Solid(engine, corner, "GarageFloor", platform::MeshShapes::Plane(30, 30), {0, 0, 0}, {0.42f, 0.44f, 0.47f, 1});
  Solid(engine, corner, "GarageBackWall", platform::MeshShapes::Box({30, 8, 0.3f}), {0, 4, -7},
        {0.26f, 0.29f, 0.34f, 1});
  Solid(engine, corner, "GarageSideWall", platform::MeshShapes::Box({0.3f, 8, 30}), {-7, 4, 0},
        {0.3f, 0.33f, 0.38f, 1});
  built.stand = &BuildStand(engine, corner);

  GameObject& coin = Solid(engine, corner, "GarageCoin", platform::MeshShapes::Cylinder(0.25f, 0.06f, 24),
                           kCoinPosition, theme.colors.caution);
  coin.transform().SetLocalRotation(core::Quaternion::Euler(90, 0, 0));  // face on to start with
  coin.AddComponent<Rotator>();
  coin.SetActive(false);
  built.coin = &coin;

  GameObject& centre = engine.CreateObject("GarageOrbitCentre", &corner.transform());
  centre.transform().SetLocalPosition(kOrbitCentre);
  GameObject& view = engine.CreateObject("GarageCamera", &corner.transform());
  const core::Quaternion start = core::Quaternion::Euler(0, kStartYaw, 0);
  view.transform().SetLocalPosition(kOrbitCentre + start * V3{0, 0, -kOrbitDistance});
  view.transform().LookAt(kLookPoint);
  auto& camera = view.AddComponent<platform::Camera>();
  camera.backgroundColor = theme.colors.screen;
  camera.depth = -1;
  auto& orbit = view.AddComponent<CameraOrbit>();
  orbit.target = &centre.transform();
  orbit.distance = kOrbitDistance;
  orbit.minDistance = kOrbitDistance - 2;
  orbit.maxDistance = kOrbitDistance + 3;
  orbit.yMinLimit = kLowestPitch;
  orbit.yMaxLimit = kHighestPitch;
  orbit.startRotation = {0, kStartYaw, 0};
  built.orbit = &orbit;
  // After the orbit has placed the camera: aims it at the car, and widens the angle on a
  // narrow screen.
  auto& framing = view.AddComponent<GarageCamera>();
  framing.target = kLookPoint;
  framing.width = 6.2f;
  framing.height = 6.5f;
  return built;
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

  const Corner corner = BuildCorner(engine, theme);
  // On the stand, so the car it shows rides the turntable.
  auto& garage = corner.stand->AddComponent<CarGarageManager>();
  garage.carList = cars;

  // No backdrop: the corner's camera draws behind the screen, and the middle stays clear
  // for the car.
  GameObject& canvas = menu_page::Page(ui, "GarageCanvas", 1, false);
  menu.garageCanvas = &canvas;
  canvas.AddComponent<ActivityCounter>();  // each visit counts toward the next interstitial
  canvas.AddComponent<ShowsAlongside>().shows.push_back(corner.root);

  // Under everything else on the page: a drag that begins on a button or a panel turns
  // nothing.
  GameObject& rotateArea = ui.Fill(canvas, "GarageRotateArea");
  rotateArea.AddComponent<platform::Image>().color = Color::clear();
  auto& rotate = rotateArea.AddComponent<platform::PointerEvents>();
  CameraOrbit& orbit = *corner.orbit;
  rotate.onPointerDown.AddListener([&orbit, &rotate] { orbit.PointerDown(rotate.currentEvent().pointerId); });
  rotate.onPointerUp.AddListener([&orbit] { orbit.PointerUp(); });

  menu_page::Heading(ui, canvas, "GARAGE");

  // The balance, so a purchase shows at once what it cost.
  GameObject& coins =
      ui.RoundedPanel(canvas, "GarageCoinBar", platform::UiAnchor::TopLeft, {40, -40}, {320, 100}, colors.ink)
          .gameObject();
  ui.Icon(coins, "GarageCoinBarIcon", kLeft, {20, 0}, {70, 70}, "Coin", colors.caution);
  auto& topBar = coins.AddComponent<TopBar>();
  topBar.coinsTxt = &ui.Label(coins, "GarageCoinBalance", kLeft, {110, 0}, {190, 100}, "0", theme.type.body,
                              colors.text, platform::TextAnchor::MiddleLeft);
  coins.AddComponent<KeepsClearOfBanner>().bannerPosition = platform::AdPosition::Top;

  // The price of a locked car, and the way to buy it: there is no buying an owned car.
  GameObject& price = ui.RoundedPanel(canvas, "CarPriceBlock", kBottom, {0, 345}, {560, 110}, colors.ink).gameObject();
  ui.Icon(price, "CarPriceLock", kLeft, {20, 0}, {60, 60}, "Lock", colors.light);
  ui.Icon(price, "CarPriceCoin", kLeft, {95, 0}, {60, 60}, "Coin", colors.caution);
  garage.carPrice = &ui.Label(price, "CarPrice", kLeft, {170, 0}, {180, 110}, "", theme.type.body, colors.text,
                              platform::TextAnchor::MiddleLeft);
  garage.buyButton = &ui.TextButton(price, "BuyCar", kRight, {-15, 0}, {200, 84}, "BUY", colors.go);
  garage.carPriceContainerObj = &price;
  price.AddComponent<ShowsAlongside>().shows.push_back(corner.coin);  // the coin over a locked car

  garage.previousButton = &ui.IconButton(canvas, "CarPrevious", kLeft, {40, 0}, {120, 160}, "Arrow", colors.neutral);
  IconOf(*garage.previousButton).transform().SetLocalRotation(core::Quaternion::Euler(0, 0, 90));
  garage.nextButton = &ui.IconButton(canvas, "CarNext", kRight, {-40, 0}, {120, 160}, "Arrow", colors.neutral);
  IconOf(*garage.nextButton).transform().SetLocalRotation(core::Quaternion::Euler(0, 0, -90));

  GameObject& stats = ui.RoundedPanel(canvas, "CarStats", kBottom, {0, 175}, {960, 150}, colors.ink).gameObject();
  garage.speedImage = &StatBar(ui, stats, "SpeedBar", "SPEED", {30, 35});
  garage.steerAngleImage = &StatBar(ui, stats, "SteerBar", "STEERING", {500, 35});
  garage.brakeImage = &StatBar(ui, stats, "BrakeBar", "BRAKE", {30, -35});
  garage.nosImage = &StatBar(ui, stats, "BoostBar", "BOOST", {500, -35});

  menu_page::BackButton(ui, canvas, "GarageCanvasBack", [&menu] { menu.ShowGarage(false); });
  garage.playgameButton = &ui.TextButton(
                                 canvas, "GarageNext", kBottomRight, {-40, 40}, {340, 110}, "DRIVE", colors.go,
                                 [&menu] { menu.ShowModeSelection(true); }, "Next")
                               .gameObject();
  // Where DRIVE stands: the two never show together.
  garage.watchvideoAdButton = &ui.TextButton(canvas, "UnlockCarByVideo", kBottomRight, {-40, 40}, {340, 110}, "UNLOCK",
                                             colors.action, {}, "Play")
                                   .gameObject();
  garage.watchvideoAdButton->SetActive(false);

  canvas.SetActive(false);
  corner.root->SetActive(false);
}
