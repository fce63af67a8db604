#include "level/PlayScene.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "cameras/CarCameraSystem.h"
#include "cameras/OrbitCamera.h"
#include "cameras/ThirdPersonCamera.h"
#include "level/AxisButton.h"
#include "level/CoinFlight.h"
#include "level/GameCatalogues.h"
#include "level/GameFailPanel.h"
#include "level/GameManager.h"
#include "level/HidesWhenShown.h"
#include "level/KeepsClearOfBanner.h"
#include "level/KeyboardDriving.h"
#include "level/LevelCompletePanel.h"
#include "level/LevelNameBanner.h"
#include "level/MessageBoxPanel.h"
#include "level/MovesOutOfBannersWay.h"
#include "level/PanelPopupAnimation.h"
#include "level/PanelStill.h"
#include "level/ParkingSensors.h"
#include "level/ParticleBurst.h"
#include "level/PlayCameras.h"
#include "level/PlayFeedback.h"
#include "level/RevivePanel.h"
#include "level/ShownWithCamera.h"
#include "level/StandsOverStill.h"
#include "level/SteeringControls.h"
#include "level/SteeringWheel.h"
#include "platform/Engine.h"
#include "platform/physics/Layers.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTheme.h"
#include "shell/AudioManager.h"
#include "shell/PlaysWhenShown.h"
#include "shell/SceneAudio.h"
#include "shell/SettingsPanel.h"
#include "vehicle/CarPrefabs.h"

using platform::Color;
using platform::GameObject;
using V2 = core::Vector2;

namespace {

// The play interface is laid out for any screen whose shorter side spans 1080 reference
// units: at least 1080 wide in portrait, so the top row and the bottom controls each fit
// side by side in that width, and at least 1080 tall in landscape.
constexpr V2 kTopLeft = platform::UiAnchor::TopLeft;
constexpr V2 kTop = platform::UiAnchor::Top;
constexpr V2 kTopRight = platform::UiAnchor::TopRight;
constexpr V2 kBottomLeft = platform::UiAnchor::BottomLeft;
constexpr V2 kBottom = platform::UiAnchor::Bottom;
constexpr V2 kBottomRight = platform::UiAnchor::BottomRight;
constexpr V2 kCentre = platform::UiAnchor::Centre;

constexpr int kRearViewWidth = 480;
constexpr int kRearViewHeight = 240;

// The panels' windows sit a little below the middle, clear of the message box under the
// top row, so that box never hides a window's buttons.
constexpr V2 kWindowOffset{0, -90};

/// The coin balance over the level-complete panel (the play interface shows none) and the
/// won coins flying to it from the panel's coin figure.
void BuildCoinFlight(platform::UiFactory& ui, GameObject& canvas, const LevelCompletePanel& panel,
                     GameObject& rewardCoin, std::initializer_list<platform::Button*> buttons) {
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  constexpr int kFlyingCoins = 8;
  GameObject& bar = ui.RoundedPanel(canvas, "CoinCounter", kTopLeft, {40, -40}, {320, 100}, colors.ink).gameObject();
  auto& flight = canvas.AddComponent<CoinFlight>();
  flight.panel = &panel;
  flight.from = &rewardCoin;
  flight.to = &ui.Icon(bar, "CoinCounterIcon", platform::UiAnchor::Left, {20, 0}, {70, 70}, "Coin", colors.caution)
                   .gameObject();
  flight.counter = &ui.Label(bar, "CoinCounterBalance", platform::UiAnchor::Left, {110, 0}, {190, 100}, "0",
                             ui.theme().type.body, colors.text, platform::TextAnchor::MiddleLeft);
  // Over the window, taking no presses: the buttons under the coins work while they fly.
  GameObject& layer = ui.Fill(canvas, "CoinFlightLayer");
  flight.layer = &layer;
  for (int i = 0; i < kFlyingCoins; ++i) {
    platform::Image& coin =
        ui.Icon(layer, "FlyingCoin" + std::to_string(i), {0, 0}, {0, 0}, {64, 64}, "Coin", colors.caution);
    coin.gameObject().GetComponent<platform::UiRect>()->pivot = {0.5f, 0.5f};
    coin.gameObject().SetActive(false);
    flight.coins.push_back(&coin.gameObject());
  }
  for (platform::Button* button : buttons) button->onClick.AddListener([&flight] { flight.Finish(); });
}

/// A pedal: a held area that writes the throttle axis and calls the level controller's relays.
GameObject& Pedal(platform::UiFactory& ui, GameObject& parent, const char* name, V2 offset, V2 size, Color color,
                  float throttle, GameManager& level, bool gas) {
  GameObject& pedal = ui.RoundedPanel(parent, name, kBottomRight, offset, size, color).gameObject();
  ui.Label(pedal, std::string(name) + "Label", kCentre, {0, 0}, size, gas ? (throttle > 0 ? "GAS" : "REV") : "BRAKE",
           ui.theme().type.body, ui.theme().colors.text);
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

void PlayWhenShown(GameObject& panel, AudioManager& bank, const char* sound) {
  auto& plays = panel.AddComponent<PlaysWhenShown>();
  plays.bank = &bank;
  plays.sound = sound;
}

/// The car camera rig's own controls, shown only while that rig is on screen: the view
/// button and the held look-back control, in a column above the gear button, where the
/// right thumb is and nothing else lies in any orientation.
void BuildCarViewControls(platform::UiFactory& ui, GameObject& canvas, const PlayCameras& rigs, KeyboardDriving& keys) {
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  GameObject& group = ui.Widget(canvas, "CarViewControls", kBottomRight, {-60, 580}, {240, 110});
  CarCameraSystem& rig = *rigs.carSystem;
  keys.viewButton =
      &ui.IconButton(group, "ViewButton", kBottomRight, {0, 0}, {110, 110}, "Eye", colors.neutral, [&rig] {
           rig.ChangeView();
         }).gameObject();
  GameObject& lookBack =
      ui.RoundedPanel(group, "LookBackButton", kBottomRight, {-130, 0}, {110, 110}, colors.neutral).gameObject();
  platform::Image& arrow =
      ui.Icon(lookBack, "LookBackButtonIcon", kCentre, {0, 0}, {70, 70}, "Arrow", ui.theme().colors.light);
  arrow.transform().SetLocalRotation(core::Quaternion::Euler(0, 0, 180));  // pointing back, down the screen
  auto& held = lookBack.AddComponent<platform::PointerEvents>();
  held.onPointerDown.AddListener([&rig] { rig.LookBack(); });
  held.onPointerUp.AddListener([&rig] { rig.LookForward(); });
  keys.lookBackButton = &lookBack;
  auto& shown = canvas.AddComponent<ShownWithCamera>();
  shown.target = &group;
  shown.cameraIndex = PlayCameras::kCarSystem;
  shown.Apply();
}

void BuildGamePlayCanvas(platform::UiFactory& ui, GameManager& level, const PlayCameras& rigs, KeyboardDriving& keys) {
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  GameObject& canvas = ui.Canvas("GamePlayCanvas", 0);
  level.gamePlayCanvas = &canvas;

  // Dragging anywhere else on the screen turns the orbit rigs; the controls sit on top, so
  // a drag that begins on a pedal or the wheel turns nothing, and the rig follows the finger
  // that went down here, not a thumb already on the wheel. A rig opens its input only while
  // it is on screen, so a finger held while switching to it does not turn it; any release
  // closes it.
  GameObject& rotateArea = ui.Fill(canvas, "CameraRotateArea");
  rotateArea.AddComponent<platform::Image>().color = Color::clear();
  auto& rotate = rotateArea.AddComponent<platform::PointerEvents>();
  OrbitCamera& orbit = *rigs.orbit;
  ThirdPersonCamera& ring = *rigs.ringOrbit;
  rotate.onPointerDown.AddListener([&orbit, &ring, &level, &rotate] {
    const int pointer = rotate.currentEvent().pointerId;
    if (level.CurrentCamera() == PlayCameras::kOrbit) orbit.PointerDown(pointer);
    if (level.CurrentCamera() == PlayCameras::kRingOrbit) ring.OnpointerDown(pointer);
  });
  rotate.onPointerUp.AddListener([&orbit, &ring] {
    orbit.PointerUp();
    ring.OnpointerUp();
  });

  // The top row: hits left and the level number at the left, four buttons at the right.
  // A hit left is a heart; a spent one leaves its greyed outline behind.
  for (int i = 0; i < 2; ++i) {
    const std::string name = "HitChance" + std::to_string(i);
    GameObject& slot =
        ui.Icon(canvas, name + "Spent", kTopLeft, {40.0f + 100 * i, -40}, {80, 80}, "Heart", colors.spent).gameObject();
    level.hitchances.push_back(&ui.Icon(slot, name, kCentre, {0, 0}, {80, 80}, "Heart", colors.stop).gameObject());
  }
  level.levelNoTxt = &ui.Label(canvas, "LevelNumber", kTopLeft, {240, -40}, {280, 80}, "Level 1", ui.theme().type.body,
                               colors.text, platform::TextAnchor::MiddleLeft);
  // The four buttons keep clear of the standard banner, which sits at the top right in play.
  GameObject& topRight = ui.Widget(canvas, "TopRightButtons", kTopRight, {-40, -40}, {500, 110});
  topRight.AddComponent<KeepsClearOfBanner>().Place();
  keys.pauseButton =
      &ui.IconButton(topRight, "PauseButton", kTopRight, {0, 0}, {110, 110}, "Pause", colors.neutral, [&level] {
           level.OnPause();
         }).gameObject();
  ui.IconButton(topRight, "SettingsButton", kTopRight, {-130, 0}, {110, 110}, "Cog", colors.neutral,
                [&level] { level.ShowSettings(); });
  keys.cameraButton =
      &ui.IconButton(topRight, "CameraButton", kTopRight, {-260, 0}, {110, 110}, "Camera", colors.neutral, [&level] {
           level.SwitchCamera();
         }).gameObject();
  ui.IconButton(topRight, "SkipButton", kTopRight, {-390, 0}, {110, 110}, "Skip", colors.action,
                [&level] { level.SkipLevel(); });

  // The mirror's place stays laid out while the mirror is hidden: under the top row, which
  // reaches the middle on a narrow screen.
  GameObject& mirrorPlace = ui.Widget(canvas, "RearViewPlace", kTop, {0, -170}, {kRearViewWidth, kRearViewHeight});
  auto& mirrorClear = mirrorPlace.AddComponent<KeepsClearOfBanner>();
  mirrorClear.margin = 20 + 110 + 20;
  mirrorClear.Place();
  platform::Image& rearView =
      ui.Panel(mirrorPlace, "RearView", kCentre, {0, 0}, {kRearViewWidth, kRearViewHeight}, Color::white());
  rearView.renderTexture = level.renderTexture;
  rearView.raycastTarget = false;
  // A frame, so the picture reads as a mirror and not as part of the road.
  constexpr float kFrame = 8;
  for (const auto& [anchor, size] :
       {std::pair{V2{0.5f, 1}, V2{kRearViewWidth, kFrame}}, std::pair{V2{0.5f, 0}, V2{kRearViewWidth, kFrame}},
        std::pair{V2{0, 0.5f}, V2{kFrame, kRearViewHeight}}, std::pair{V2{1, 0.5f}, V2{kFrame, kRearViewHeight}}}) {
    ui.Panel(rearView.gameObject(), "RearViewFrame", anchor, {0, 0}, size, colors.ink).raycastTarget = false;
  }
  rearView.gameObject().SetActive(false);
  level.reversecamViewImage = &rearView.gameObject();

  // Steering: a wheel, or left and right buttons, as chosen in the settings.
  // The wheel's touch area is its whole square; only the wheel itself is drawn.
  GameObject& wheel = ui.Panel(canvas, "SteeringWheel", kBottomLeft, {60, 60}, {380, 380}, Color::clear()).gameObject();
  platform::Image& wheelImage =
      ui.Icon(wheel, "SteeringWheelImage", kCentre, {0, 0}, {360, 360}, "SteeringWheel", colors.light);
  wheel.AddComponent<SteeringWheel>().wheelImage = &wheelImage.gameObject();
  GameObject& buttons = ui.Widget(canvas, "SteerButtons", kBottomLeft, {60, 60}, {480, 220});
  for (float side : {-1.0f, 1.0f}) {
    GameObject& button = ui.RoundedPanel(buttons, side < 0 ? "SteerLeft" : "SteerRight", kBottomLeft,
                                         {side < 0 ? 0.0f : 260.0f, 0}, {220, 220}, colors.neutral)
                             .gameObject();
    platform::Image& arrow =
        ui.Icon(button, button.name() + "Arrow", kCentre, {0, 0}, {120, 120}, "Arrow", colors.light);
    arrow.transform().SetLocalRotation(core::Quaternion::Euler(0, 0, side < 0 ? 90.0f : -90.0f));
    button.AddComponent<AxisButton>().value = side;
    keys.steeringControls.push_back(&button);
  }
  keys.steeringControls.push_back(&wheel);
  auto& steering = canvas.AddComponent<SteeringControls>();
  steering.wheel = &wheel;
  steering.buttons = &buttons;

  keys.brakePedal = &Pedal(ui, canvas, "BrakePedal", {-300, 60}, {200, 260}, colors.stop, 0, level, false);
  level.forwardAccelObj = &Pedal(ui, canvas, "GasPedal", {-60, 60}, {200, 320}, colors.go, 1, level, true);
  level.reverseAccelObj = &Pedal(ui, canvas, "ReverseGasPedal", {-60, 60}, {200, 320}, colors.caution, -1, level, true);
  level.reverseAccelObj->SetActive(false);

  // The gear's letter is the button's face: D or R, in the colour of the pedal it brings.
  platform::Button& gear = ui.TextButton(canvas, "GearButton", kBottomRight, {-60, 420}, {200, 130}, "", colors.ink,
                                         [&level] { level.ToggleGear(); });
  keys.gearButton = &gear.gameObject();
  level.forwardGearObj =
      &ui.Label(gear.gameObject(), "GearForward", kCentre, {0, 0}, {200, 130}, "D", 80, colors.go).gameObject();
  level.reverseGearObj =
      &ui.Label(gear.gameObject(), "GearReverse", kCentre, {0, 0}, {200, 130}, "R", 80, colors.caution).gameObject();
  level.reverseGearObj->SetActive(false);

  BuildCarViewControls(ui, canvas, rigs, keys);
}

void BuildPanels(platform::UiFactory& ui, GameManager& level, KeyboardDriving& keys, const SceneAudio& audio) {
  const platform::UiTheme::Palette& colors = ui.theme().colors;
  const platform::UiTheme::TypeSizes& type = ui.theme().type;
  const float barRadius = ui.theme().barRadius;

  // The parking bar.
  GameObject& barCanvas = ui.Canvas("ParkingBarCanvas", 1);
  ui.RoundedPanel(barCanvas, "ParkingBarBack", kCentre, {0, -300}, {900, 60}, colors.ink, barRadius);
  platform::Image& bar = ui.Panel(barCanvas, "ParkingBar", kCentre, {0, -300}, {880, 44}, colors.go);
  bar.type = platform::ImageType::Filled;
  bar.SetFillAmount(0);
  ui.Label(barCanvas, "ParkingLabel", kCentre, {0, -240}, {900, 60}, "PARKING...", type.body, colors.text);
  barCanvas.SetActive(false);
  level.parkingfillImage = &bar;
  level.parkingfillImageCanvas = &barCanvas;

  // Level complete: pays the reward when it first shows.
  GameObject& complete = ui.Canvas("GameCompleteCanvas", 5);
  GameObject& completeWindow = ui.Window(complete, "CompleteWindow", {900, 640}, "LEVEL COMPLETE", kWindowOffset);
  completeWindow.AddComponent<MovesOutOfBannersWay>().Place();  // the rectangle banner shows with it
  completeWindow.AddComponent<PanelPopupAnimation>();
  for (int star = -1; star <= 1; ++star) {
    const float side = star == 0 ? 90.0f : 70.0f;  // the middle star a little higher and larger
    ui.Icon(completeWindow, "Star" + std::to_string(star + 1), kTop,
            {110.0f * static_cast<float>(star), star == 0 ? -125.0f : -140.0f}, {side, side}, "Star", colors.caution);
  }
  auto& completePanel = complete.AddComponent<LevelCompletePanel>();
  completePanel.rewardAmountTxt =
      &ui.Label(completeWindow, "Reward", kCentre, {40, 20}, {360, 110}, "0", type.figure, colors.caution);
  GameObject& rewardCoin =
      ui.Icon(completeWindow, "RewardCoin", kCentre, {-115, 20}, {80, 80}, "Coin", colors.caution).gameObject();
  ui.Label(completeWindow, "RewardCaption", kCentre, {0, -55}, {600, 50}, "COINS", type.caption, colors.text);
  platform::Button& home = ui.IconButton(completeWindow, "HomeButton", kBottom, {-280, 50}, {240, 110}, "Home",
                                         colors.neutral, [&completePanel] { completePanel.Home(); });
  platform::Button& replay = ui.IconButton(completeWindow, "ReplayButton", kBottom, {0, 50}, {240, 110}, "Replay",
                                           colors.action, [&completePanel] { completePanel.Replay(); });
  platform::Button& next = ui.IconButton(completeWindow, "NextButton", kBottom, {280, 50}, {240, 110}, "Next",
                                         colors.go, [&completePanel] { completePanel.Next(); });
  BuildCoinFlight(ui, complete, completePanel, rewardCoin, {&home, &replay, &next});
  // The bar has done its work once the level is won.
  complete.AddComponent<HidesWhenShown>().hides.push_back(&barCanvas);
  PlayWhenShown(complete, *audio.bank, "coins");  // as the panel pays
  complete.SetActive(false);
  level.gameCompleteCanvas = &complete;

  // Level failed: the skip for a rewarded video.
  GameObject& failed = ui.Canvas("GameFailedCanvas", 5);
  GameObject& failedWindow = ui.Window(failed, "FailedWindow", {900, 560}, "LEVEL FAILED", kWindowOffset);
  failedWindow.AddComponent<MovesOutOfBannersWay>().Place();  // the rectangle banner shows with it
  failedWindow.AddComponent<PanelPopupAnimation>();
  auto& failPanel = failed.AddComponent<GameFailPanel>();
  failPanel.skipLevelButton = &ui.TextButton(failedWindow, "SkipLevelButton", kCentre, {0, 20}, {520, 120},
                                             "SKIP LEVEL (AD)", colors.action, {}, "Skip");
  ui.IconButton(failedWindow, "FailedHomeButton", kBottom, {-150, 50}, {260, 110}, "Home", colors.neutral,
                [&level] { level.Home(); });
  ui.IconButton(failedWindow, "FailedReplayButton", kBottom, {150, 50}, {260, 110}, "Replay", colors.go,
                [&level] { level.Replay(); });
  PlayWhenShown(failed, *audio.bank, "fail");
  failed.SetActive(false);
  level.gameFailedCanvas = &failed;

  // The revive offer.
  GameObject& revive = ui.Canvas("RevivePanel", 6);
  GameObject& reviveWindow = ui.Window(revive, "ReviveWindow", {900, 600}, "REVIVE?", kWindowOffset);
  // A crash while paused brings the offer up over the pause window and its rectangle banner.
  reviveWindow.AddComponent<MovesOutOfBannersWay>().Place();
  reviveWindow.AddComponent<PanelPopupAnimation>();
  auto& revivePanel = revive.AddComponent<RevivePanel>();
  ui.RoundedPanel(reviveWindow, "CountdownBack", kCentre, {0, 60}, {700, 40}, colors.neutral, barRadius);
  revivePanel.fillBar = &ui.Panel(reviveWindow, "Countdown", kCentre, {0, 60}, {680, 26}, colors.caution);
  revivePanel.fillBar->type = platform::ImageType::Filled;
  ui.TextButton(
      reviveWindow, "ReviveButton", kCentre, {0, -60}, {520, 120}, "REVIVE (AD)", colors.go,
      [&revivePanel] { revivePanel.ReviveButton(); }, "Heart");
  revivePanel.nothaksButton = &ui.TextButton(reviveWindow, "NoThanksButton", kBottom, {0, 40}, {360, 90}, "NO THANKS",
                                             colors.neutral, [&revivePanel] { revivePanel.NothanksButton(); })
                                   .gameObject();
  revive.SetActive(false);
  level.revivePanel = &revive;

  // The message box: a strip under the top row, over the play interface and any panel. It
  // stays open while play goes on, so it covers no button of either (the windows sit
  // below it).
  GameObject& message = ui.Canvas("MessageBox", 7);
  GameObject& messageWindow =
      ui.RoundedPanel(message, "MessageWindow", kTop, {0, -165}, {1000, 110}, colors.ink, ui.theme().windowRadius)
          .gameObject();
  // Under the top row, wherever the banner above it has put that.
  auto& messageClear = messageWindow.AddComponent<KeepsClearOfBanner>();
  messageClear.margin = 20 + 110 + 12;
  messageClear.Place();
  messageWindow.AddComponent<PanelPopupAnimation>();
  auto& box = message.AddComponent<MessageBoxPanel>();
  box.messageTxt = &ui.Label(messageWindow, "Message", {0, 0.5f}, {30, 0}, {850, 90}, "", type.small, colors.text,
                             platform::TextAnchor::MiddleLeft);
  box.crossButton =
      &ui.IconButton(messageWindow, "CloseButton", platform::UiAnchor::Right, {-10, 0}, {90, 90}, "Close", colors.stop);
  message.SetActive(false);
  level.messageBoxPanel = &box;

  // Pause.
  GameObject& pause = ui.Canvas("PauseCanvas", 5);
  GameObject& pauseWindow = ui.Window(pause, "PauseWindow", {700, 640}, "PAUSED", kWindowOffset);
  pauseWindow.AddComponent<MovesOutOfBannersWay>().Place();  // the rectangle banner shows with it
  pauseWindow.AddComponent<PanelPopupAnimation>();
  keys.resumeButton = &ui.TextButton(
                             pauseWindow, "ResumeButton", kCentre, {0, 60}, {420, 110}, "RESUME", colors.go,
                             [&level] { level.Resume(); }, "Next")
                           .gameObject();
  ui.TextButton(
      pauseWindow, "PauseReplayButton", kCentre, {0, -70}, {420, 110}, "REPLAY", colors.action,
      [&level] { level.Replay(); }, "Replay");
  ui.TextButton(
      pauseWindow, "PauseHomeButton", kCentre, {0, -200}, {420, 110}, "HOME", colors.neutral,
      [&level] { level.Home(); }, "Home");
  pause.SetActive(false);
  level.gamePauseCanvas = &pause;

  // Settings: the steering scheme and the music volume, as in the menu.
  GameObject& settings = ui.Canvas("SettingsCanvas", 6);
  GameObject& settingsWindow = BuildSettingsPanel(ui, settings, audio.music, [&level] { level.HideSettings(); });
  settingsWindow.GetComponent<platform::UiRect>()->anchoredPosition = kWindowOffset;
  settings.SetActive(false);
  level.settingsCanvas = &settings;

  // Loading screen, over everything.
  GameObject& loading = ui.Canvas("LoadingCanvas", 20);
  loading.GetComponent<platform::Canvas>()->fitSafeArea = false;
  ui.Backdrop(loading, "LoadingBackdrop", colors.screen);
  ui.Label(loading, "LoadingLabel", kCentre, {0, 0}, {800, 120}, "LOADING...", type.heading, colors.text);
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
  firework.SetLayer(platform::Layers::kTransparentFX);  // the effects still draw over a panel's still
  firework.AddComponent<ParticleBurst>();
  firework.SetActive(false);
  level.fireworkParticleObj = &firework;
  // Confetti raining in front of whichever camera is on when the level is won.
  GameObject& victory = engine.CreateObject("CameraVictoryParticles");
  victory.SetLayer(platform::Layers::kTransparentFX);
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

void BuildPlayScene(platform::Engine& engine, const GameCatalogues& catalogues) {
  GameObject& controller = engine.CreateObject("GameManager");
  GameManager& level = controller.AddComponent<GameManager>();
  level.levels = &catalogues.levels().prefabs();
  level.carlist = &catalogues.cars().configuration;
  level.renderTexture = std::make_shared<platform::RenderTexture>(kRearViewWidth, kRearViewHeight, "RearView");

  const PlayCameras rigs = PlayCameras::Build(engine, level);
  // Outdoors: a clear day's sky behind every view, the far lot fading into it.
  engine.CreateObject("Atmosphere").AddComponent<platform::Atmosphere>();

  // Arrow keys or WASD drive too, through the same pedals and axes.
  auto& keys = engine.CreateObject("KeyboardDriving").AddComponent<KeyboardDriving>();

  // The scene's sounds; the car's own bank reference stays unassigned.
  const SceneAudio audio = AddSceneAudio(engine, SceneMusic::Play);

  platform::UiFactory ui(engine);
  BuildGamePlayCanvas(ui, level, rigs, keys);
  LevelNameBanner::Build(ui, *level.gamePlayCanvas, catalogues.levels());
  AddPlayFeedback(ui, level);
  BuildPanels(ui, level, keys, audio);
  // The pause panel shows the rectangle banner at the bottom left, where the steering is.
  level.gamePlayCanvas->GetComponent<SteeringControls>()->hiddenUnder.push_back(level.gamePauseCanvas);
  BuildWorldMarkers(engine, level);
  // The panels that end a level stand over a still of the moment it ended.
  auto& still = engine.CreateObject("PanelStill").AddComponent<PanelStill>();
  still.panels = {level.gameCompleteCanvas, level.gameFailedCanvas, level.revivePanel};
  for (GameObject* panel : still.panels) panel->AddComponent<StandsOverStill>().still = &still;
  ParkingSensors::Build(ui, *level.reversecamViewImage, *audio.bank).quietUnder = {
      level.gamePauseCanvas, level.gameCompleteCanvas, level.gameFailedCanvas, level.revivePanel, level.loadingCanvas};
  for (GameObject* canvas :
       {level.gamePlayCanvas, level.gameCompleteCanvas, level.gameFailedCanvas, level.gamePauseCanvas,
        level.settingsCanvas, level.revivePanel, &level.messageBoxPanel->gameObject()}) {
    AddButtonClicks(*canvas, *audio.bank);
  }
}
