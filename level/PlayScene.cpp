#include "level/PlayScene.h"

#include <memory>

#include "cameras/CarCameraFollow.h"
#include "cameras/OrbitCamera.h"
#include "level/AxisButton.h"
#include "level/GameCatalogues.h"
#include "level/GameFailPanel.h"
#include "level/GameManager.h"
#include "level/HidesWhenShown.h"
#include "level/KeyboardDriving.h"
#include "level/LevelCompletePanel.h"
#include "level/MessageBoxPanel.h"
#include "level/PanelPopupAnimation.h"
#include "level/ParticleBurst.h"
#include "level/RevivePanel.h"
#include "level/SteeringControls.h"
#include "level/SteeringWheel.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFactory.h"
#include "vehicle/CarPrefabs.h"

using platform::Color;
using platform::GameObject;
using V2 = core::Vector2;

namespace {

// Anchors. The play interface is laid out for any screen whose shorter side spans 1080
// reference units: at least 1080 wide in portrait, so the top row and the bottom controls
// each fit side by side in that width, and at least 1080 tall in landscape.
constexpr V2 kTopLeft{0, 1};
constexpr V2 kTop{0.5f, 1};
constexpr V2 kTopRight{1, 1};
constexpr V2 kBottomLeft{0, 0};
constexpr V2 kBottomRight{1, 0};
constexpr V2 kCentre{0.5f, 0.5f};

constexpr Color kInk{0.12f, 0.14f, 0.18f, 0.85f};
constexpr Color kBackdrop{0, 0, 0, 0.55f};
constexpr Color kGreen{0.2f, 0.7f, 0.35f, 1};
constexpr Color kRed{0.85f, 0.22f, 0.2f, 1};
constexpr Color kBlue{0.2f, 0.45f, 0.85f, 1};
constexpr Color kAmber{0.95f, 0.7f, 0.15f, 1};
constexpr Color kGrey{0.35f, 0.38f, 0.42f, 1};
constexpr Color kWheel{0.86f, 0.88f, 0.92f, 1};

constexpr int kRearViewWidth = 480;
constexpr int kRearViewHeight = 240;

// The panels' windows sit a little below the middle, clear of the message box under the
// top row, so that box never hides a window's buttons.
constexpr V2 kWindowOffset{0, -50};

/// A pedal: a held area that writes the throttle axis and calls the level controller's relays.
GameObject& Pedal(platform::UiFactory& ui, GameObject& parent, const char* name, V2 offset, V2 size, Color color,
                  float throttle, GameManager& level, bool gas) {
  GameObject& pedal = ui.Panel(parent, name, kBottomRight, offset, size, color).gameObject();
  ui.Label(pedal, std::string(name) + "Label", kCentre, {0, 0}, size, gas ? (throttle > 0 ? "GAS" : "REV") : "BRAKE",
           44);
  auto& events = pedal.AddComponent<platform::PointerEvents>();
  if (gas) {
    auto& axis = pedal.AddComponent<AxisButton>();
    axis.axisName = "Vertical";
    axis.value = throttle;
    events.onPointerDown.AddListener([&level] { level.OnPointerDown(); });
    events.onPointerUp.AddListener([&level] { level.OnPointerUp(); });
  } else {
    events.onPointerDown.AddListener([&level] { level.OnBreakPointerDown(); });
    events.onPointerUp.AddListener([&level] { level.OnBreakPointerUp(); });
  }
  return pedal;
}

/// A modal panel: a backdrop that dims the whole screen and takes every press, and a window
/// in the middle.
GameObject& Window(platform::UiFactory& ui, GameObject& canvas, const char* name, V2 size, const char* title) {
  // The backdrop reaches past the safe area, to the screen's edges; the window is centred.
  canvas.GetComponent<platform::Canvas>()->fitSafeArea = false;
  ui.Backdrop(canvas, std::string(name) + "Backdrop", kBackdrop);
  GameObject& window = ui.Panel(canvas, name, kCentre, kWindowOffset, size, kInk).gameObject();
  ui.Label(window, std::string(name) + "Title", kTop, {0, -30}, {size.x, 90}, title, 64);
  return window;
}

void BuildGamePlayCanvas(platform::UiFactory& ui, GameManager& level, OrbitCamera& orbit, KeyboardDriving& keys) {
  GameObject& canvas = ui.Canvas("GamePlayCanvas", 0);
  level.gamePlayCanvas = &canvas;

  // Dragging anywhere else on the screen turns the orbit camera; the controls sit on top.
  GameObject& rotateArea = ui.Fill(canvas, "CameraRotateArea");
  rotateArea.AddComponent<platform::Image>().color = Color::clear();
  auto& rotate = rotateArea.AddComponent<platform::PointerEvents>();
  rotate.onPointerDown.AddListener([&orbit] { orbit.PointerDown(); });
  rotate.onPointerUp.AddListener([&orbit] { orbit.PointerUp(); });

  // The top row: hit indicators and the level number at the left, four buttons at the right.
  for (int i = 0; i < 2; ++i) {
    level.hitchances.push_back(
        &ui.Panel(canvas, "HitChance" + std::to_string(i), kTopLeft, {40.0f + 100 * i, -40}, {80, 80}, kRed)
             .gameObject());
  }
  level.levelNoTxt = &ui.Label(canvas, "LevelNumber", kTopLeft, {240, -40}, {280, 80}, "Level 1", 44, Color::white(),
                               platform::TextAnchor::MiddleLeft);
  keys.pauseButton =
      &ui.ButtonWithLabel(canvas, "PauseButton", kTopRight, {-40, -40}, {110, 110}, "II", kGrey, [&level] {
           level.OnPause();
         }).gameObject();
  ui.ButtonWithLabel(canvas, "SettingsButton", kTopRight, {-170, -40}, {110, 110}, "SET", kGrey,
                     [&level] { level.ShowSettings(); });
  keys.cameraButton =
      &ui.ButtonWithLabel(canvas, "CameraButton", kTopRight, {-300, -40}, {110, 110}, "CAM", kGrey, [&level] {
           level.SwitchCamera();
         }).gameObject();
  ui.ButtonWithLabel(canvas, "SkipButton", kTopRight, {-430, -40}, {110, 110}, "SKIP", kBlue,
                     [&level] { level.SkipLevel(); });

  platform::Image& rearView =
      ui.Panel(canvas, "RearView", kTop, {0, -170}, {kRearViewWidth, kRearViewHeight}, Color::white());
  rearView.renderTexture = level.renderTexture;
  rearView.raycastTarget = false;
  // A frame, so the picture reads as a mirror and not as part of the road.
  constexpr float kFrame = 8;
  for (const auto& [anchor, size] :
       {std::pair{V2{0.5f, 1}, V2{kRearViewWidth, kFrame}}, std::pair{V2{0.5f, 0}, V2{kRearViewWidth, kFrame}},
        std::pair{V2{0, 0.5f}, V2{kFrame, kRearViewHeight}}, std::pair{V2{1, 0.5f}, V2{kFrame, kRearViewHeight}}}) {
    ui.Panel(rearView.gameObject(), "RearViewFrame", anchor, {0, 0}, size, kInk).raycastTarget = false;
  }
  rearView.gameObject().SetActive(false);
  level.reversecamViewImage = &rearView.gameObject();

  // Steering: a wheel, or left and right buttons, as chosen in the settings.
  // The wheel's touch area is its whole square; only the wheel itself is drawn.
  GameObject& wheel = ui.Panel(canvas, "SteeringWheel", kBottomLeft, {60, 60}, {380, 380}, Color::clear()).gameObject();
  platform::Image& wheelImage = ui.Panel(wheel, "SteeringWheelImage", kCentre, {0, 0}, {360, 360}, kWheel);
  wheelImage.sprite = "SteeringWheel";
  wheelImage.raycastTarget = false;
  wheel.AddComponent<SteeringWheel>().wheelImage = &wheelImage.gameObject();
  GameObject& buttons = ui.Widget(canvas, "SteerButtons", kBottomLeft, {60, 60}, {480, 220});
  for (float side : {-1.0f, 1.0f}) {
    GameObject& button = ui.Panel(buttons, side < 0 ? "SteerLeft" : "SteerRight", kBottomLeft,
                                  {side < 0 ? 0.0f : 260.0f, 0}, {220, 220}, kGrey)
                             .gameObject();
    platform::Image& arrow = ui.Panel(button, button.name() + "Arrow", kCentre, {0, 0}, {120, 120}, kWheel);
    arrow.sprite = "Arrow";
    arrow.raycastTarget = false;
    arrow.transform().SetLocalRotation(core::Quaternion::Euler(0, 0, side < 0 ? 90.0f : -90.0f));
    button.AddComponent<AxisButton>().value = side;
    keys.steeringControls.push_back(&button);
  }
  keys.steeringControls.push_back(&wheel);
  auto& steering = canvas.AddComponent<SteeringControls>();
  steering.wheel = &wheel;
  steering.buttons = &buttons;

  keys.brakePedal = &Pedal(ui, canvas, "BrakePedal", {-300, 60}, {200, 260}, kRed, 0, level, false);
  level.forwardAccelObj = &Pedal(ui, canvas, "GasPedal", {-60, 60}, {200, 320}, kGreen, 1, level, true);
  level.reverseAccelObj = &Pedal(ui, canvas, "ReverseGasPedal", {-60, 60}, {200, 320}, kAmber, -1, level, true);
  level.reverseAccelObj->SetActive(false);

  platform::Button& gear = ui.ButtonWithLabel(canvas, "GearButton", kBottomRight, {-60, 420}, {200, 130}, "", kInk,
                                              [&level] { level.ToggleGear(); });
  keys.gearButton = &gear.gameObject();
  level.forwardGearObj =
      &ui.Label(gear.gameObject(), "GearForward", kCentre, {0, 0}, {200, 130}, "D", 80, kGreen).gameObject();
  level.reverseGearObj =
      &ui.Label(gear.gameObject(), "GearReverse", kCentre, {0, 0}, {200, 130}, "R", 80, kAmber).gameObject();
  level.reverseGearObj->SetActive(false);
}

void BuildPanels(platform::UiFactory& ui, GameManager& level, KeyboardDriving& keys) {
  // The parking bar.
  GameObject& barCanvas = ui.Canvas("ParkingBarCanvas", 1);
  ui.Panel(barCanvas, "ParkingBarBack", kCentre, {0, -300}, {900, 60}, kInk);
  platform::Image& bar = ui.Panel(barCanvas, "ParkingBar", kCentre, {0, -300}, {880, 44}, kGreen);
  bar.type = platform::ImageType::Filled;
  bar.SetFillAmount(0);
  ui.Label(barCanvas, "ParkingLabel", kCentre, {0, -240}, {900, 60}, "PARKING...", 44);
  barCanvas.SetActive(false);
  level.parkingfillImage = &bar;
  level.parkingfillImageCanvas = &barCanvas;

  // Level complete: pays the reward when it first shows.
  GameObject& complete = ui.Canvas("GameCompleteCanvas", 5);
  GameObject& completeWindow = Window(ui, complete, "CompleteWindow", {900, 640}, "LEVEL COMPLETE");
  completeWindow.AddComponent<PanelPopupAnimation>();
  auto& completePanel = complete.AddComponent<LevelCompletePanel>();
  completePanel.rewardAmountTxt = &ui.Label(completeWindow, "Reward", kCentre, {0, 60}, {600, 110}, "0", 90, kAmber);
  ui.Label(completeWindow, "RewardCaption", kCentre, {0, -20}, {600, 50}, "COINS", 36);
  ui.ButtonWithLabel(completeWindow, "HomeButton", {0.5f, 0}, {-280, 50}, {240, 110}, "HOME", kGrey,
                     [&completePanel] { completePanel.Home(); });
  ui.ButtonWithLabel(completeWindow, "ReplayButton", {0.5f, 0}, {0, 50}, {240, 110}, "REPLAY", kBlue,
                     [&completePanel] { completePanel.Replay(); });
  ui.ButtonWithLabel(completeWindow, "NextButton", {0.5f, 0}, {280, 50}, {240, 110}, "NEXT", kGreen,
                     [&completePanel] { completePanel.Next(); });
  // The bar has done its work once the level is won.
  complete.AddComponent<HidesWhenShown>().hides.push_back(&barCanvas);
  complete.SetActive(false);
  level.gameCompleteCanvas = &complete;

  // Level failed: the skip for a rewarded video.
  GameObject& failed = ui.Canvas("GameFailedCanvas", 5);
  GameObject& failedWindow = Window(ui, failed, "FailedWindow", {900, 560}, "LEVEL FAILED");
  failedWindow.AddComponent<PanelPopupAnimation>();
  auto& failPanel = failed.AddComponent<GameFailPanel>();
  failPanel.skipLevelButton =
      &ui.ButtonWithLabel(failedWindow, "SkipLevelButton", kCentre, {0, 20}, {520, 120}, "SKIP LEVEL (AD)", kBlue);
  ui.ButtonWithLabel(failedWindow, "FailedHomeButton", {0.5f, 0}, {-150, 50}, {260, 110}, "HOME", kGrey,
                     [&level] { level.Home(); });
  ui.ButtonWithLabel(failedWindow, "FailedReplayButton", {0.5f, 0}, {150, 50}, {260, 110}, "REPLAY", kGreen,
                     [&level] { level.Replay(); });
  failed.SetActive(false);
  level.gameFailedCanvas = &failed;

  // The revive offer.
  GameObject& revive = ui.Canvas("RevivePanel", 6);
  GameObject& reviveWindow = Window(ui, revive, "ReviveWindow", {900, 600}, "REVIVE?");
  reviveWindow.AddComponent<PanelPopupAnimation>();
  auto& revivePanel = revive.AddComponent<RevivePanel>();
  ui.Panel(reviveWindow, "CountdownBack", kCentre, {0, 60}, {700, 40}, kGrey);
  revivePanel.fillBar = &ui.Panel(reviveWindow, "Countdown", kCentre, {0, 60}, {690, 30}, kAmber);
  revivePanel.fillBar->type = platform::ImageType::Filled;
  ui.ButtonWithLabel(reviveWindow, "ReviveButton", kCentre, {0, -60}, {520, 120}, "REVIVE (AD)", kGreen,
                     [&revivePanel] { revivePanel.ReviveButton(); });
  revivePanel.nothaksButton = &ui.ButtonWithLabel(reviveWindow, "NoThanksButton", {0.5f, 0}, {0, 40}, {360, 90},
                                                  "NO THANKS", kGrey, [&revivePanel] { revivePanel.NothanksButton(); })
                                   .gameObject();
  revive.SetActive(false);
  level.revivePanel = &revive;

  // The message box: a strip under the top row, over the play interface and any panel. It
  // stays open while play goes on, so it covers no button of either (the windows sit
  // below it).
  GameObject& message = ui.Canvas("MessageBox", 7);
  GameObject& messageWindow = ui.Panel(message, "MessageWindow", kTop, {0, -165}, {1000, 110}, kInk).gameObject();
  messageWindow.AddComponent<PanelPopupAnimation>();
  auto& box = message.AddComponent<MessageBoxPanel>();
  box.messageTxt = &ui.Label(messageWindow, "Message", {0, 0.5f}, {20, 0}, {860, 90}, "", 34, Color::white(),
                             platform::TextAnchor::MiddleLeft);
  box.crossButton = &ui.ButtonWithLabel(messageWindow, "CloseButton", {1, 0.5f}, {-10, 0}, {90, 90}, "X", kRed);
  message.SetActive(false);
  level.messageBoxPanel = &box;

  // Pause.
  GameObject& pause = ui.Canvas("PauseCanvas", 5);
  GameObject& pauseWindow = Window(ui, pause, "PauseWindow", {700, 640}, "PAUSED");
  pauseWindow.AddComponent<PanelPopupAnimation>();
  keys.resumeButton =
      &ui.ButtonWithLabel(pauseWindow, "ResumeButton", kCentre, {0, 60}, {420, 110}, "RESUME", kGreen, [&level] {
           level.Resume();
         }).gameObject();
  ui.ButtonWithLabel(pauseWindow, "PauseReplayButton", kCentre, {0, -70}, {420, 110}, "REPLAY", kBlue,
                     [&level] { level.Replay(); });
  ui.ButtonWithLabel(pauseWindow, "PauseHomeButton", kCentre, {0, -200}, {420, 110}, "HOME", kGrey,
                     [&level] { level.Home(); });
  pause.SetActive(false);
  level.gamePauseCanvas = &pause;

  // Settings (the panel's own controls come with the settings screen).
  GameObject& settings = ui.Canvas("SettingsCanvas", 6);
  GameObject& settingsWindow = Window(ui, settings, "SettingsWindow", {900, 640}, "SETTINGS");
  ui.ButtonWithLabel(settingsWindow, "SettingsClose", kTopRight, {-20, -20}, {90, 90}, "X", kRed,
                     [&level] { level.HideSettings(); });
  settings.SetActive(false);
  level.settingsCanvas = &settings;

  // Loading screen, over everything.
  GameObject& loading = ui.Canvas("LoadingCanvas", 20);
  loading.GetComponent<platform::Canvas>()->fitSafeArea = false;
  ui.Backdrop(loading, "LoadingBackdrop", Color{0.05f, 0.06f, 0.08f, 1});
  ui.Label(loading, "LoadingLabel", kCentre, {0, 0}, {800, 120}, "LOADING...", 72);
  loading.SetActive(false);
  level.loadingCanvas = &loading;
}

void BuildWorldMarkers(platform::Engine& engine, GameManager& level) {
  GameObject& arrow = engine.CreateObject("ArrowIndicator");
  GameObject& arrowMesh = engine.CreateObject("Arrow", &arrow.transform());
  arrowMesh.transform().SetLocalPosition({0, 2.5f, 0});
  arrowMesh.transform().SetLocalEulerAngles({180, 0, 0});  // a cone pointing down at the spot
  auto& arrowRenderer = arrowMesh.AddComponent<platform::MeshRenderer>();
  arrowRenderer.mesh = std::make_shared<const platform::Mesh>(platform::MeshShapes::Cone(0.5f, 1.0f));
  arrowRenderer.color = Color{1, 0.85f, 0.1f, 1};
  arrowRenderer.castShadows = false;
  arrow.SetActive(false);
  level.arrowIndicator = &arrow;

  // Sparks over the spot while the parking bar fills.
  GameObject& firework = engine.CreateObject("Firework");
  firework.AddComponent<ParticleBurst>();
  firework.SetActive(false);
  level.fireworkParticleObj = &firework;
  // Confetti raining in front of whichever camera is on when the level is won.
  GameObject& victory = engine.CreateObject("CameraVictoryParticles");
  auto& confetti = victory.AddComponent<ParticleBurst>();
  confetti.inFrontOfCamera = 7;
  confetti.burstOffset = {0, 2.5f, 0};
  confetti.count = 30;
  confetti.speed = 4;
  confetti.upward = 0.6f;
  confetti.gravity = 2.5f;
  confetti.lifetime = 2.4f;
  confetti.interval = 1.2f;
  confetti.size = 0.14f;
  confetti.colors = {{1, 0.85f, 0.2f, 1}, {0.95f, 0.3f, 0.45f, 1}, {0.3f, 0.75f, 1, 1}, {0.4f, 0.9f, 0.45f, 1}};
  victory.SetActive(false);
  level.CameraVictoryPartiles = &victory;
}

}  // namespace

void BuildPlayScene(platform::Engine& engine) {
  const GameCatalogues& catalogues = GameCatalogues::Shared();

  GameObject& controller = engine.CreateObject("GameManager");
  GameManager& level = controller.AddComponent<GameManager>();
  level.levels = &catalogues.levels().prefabs();
  level.carlist = &catalogues.cars().configuration;
  level.renderTexture = std::make_shared<platform::RenderTexture>(kRearViewWidth, kRearViewHeight, "RearView");

  // The camera rigs the camera button cycles through: a chase camera first, then the orbit.
  GameObject& follow = engine.CreateObject("FollowCamera");
  follow.transform().SetPosition({0, 3, -7});
  follow.AddComponent<platform::Camera>().fieldOfView = 60;
  auto& chase = follow.AddComponent<CarCameraFollow>();
  chase.offset = {0, 3.2f, -7.5f};
  chase.followSpeed = 4;
  chase.lookSpeed = 6;

  GameObject& orbitRig = engine.CreateObject("OrbitCamera");
  orbitRig.transform().SetEulerAngles({30, 0, 0});
  orbitRig.AddComponent<platform::Camera>().fieldOfView = 60;
  auto& orbit = orbitRig.AddComponent<OrbitCamera>();
  orbit.distance = 10;
  orbit.distanceMin = 5;
  orbit.distanceMax = 16;
  orbit.yMinLimit = 5;
  level.cameras = {&follow, &orbitRig};
  level.camerafollow = &chase;
  level.cameraOrbit = &orbit;

  // Arrow keys or WASD drive too, through the same pedals and axes.
  auto& keys = engine.CreateObject("KeyboardDriving").AddComponent<KeyboardDriving>();

  platform::UiFactory ui(engine);
  BuildGamePlayCanvas(ui, level, orbit, keys);
  BuildPanels(ui, level, keys);
  BuildWorldMarkers(engine, level);
}
