/*
 * Runs one level from spawn to reload. Start turns the saved level and car numbers into objects,
 * points the camera rigs at the car and enables one rig's camera. During play, presses reach the
 * car through static events and barrier hits are counted. Parking fills a bar and then completes
 * the level; completing and failing lock each other out, and both remove the level and the car and
 * show a panel. The way on from there is through saved progress: the next scene reads its level
 * from the store, so the number must be written before the reload.
 */
#include "level/GameManager.h"

#include <algorithm>
#include <limits>

#include "ads/BannerViewController.h"
#include "ads/GoogleAdMobController.h"
#include "ads/InterstitialAdController.h"
#include "ads/RectBannerViewController.h"
#include "ads/RewardedAdController.h"
#include "cameras/CarCameraFollow.h"
#include "cameras/OrbitCamera.h"
#include "cameras/SmoothCamera.h"
#include "cameras/ThirdPersonCamera.h"
#include "level/MessageBoxPanel.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/ObjectTemplate.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageTweens.h"
#include "platform/ui/Text.h"
#include "progression/ProgressKeys.h"
#include "progression/SavedProgress.h"
#include "vehicle/SimpleCarController.h"

platform::Ref<GameManager> GameManager::instance;

namespace {

constexpr double kParkingBarSeconds = 3;
// A fixed wait before the scene load is even requested, not a limit on how long loading may take.
constexpr double kLoadingSeconds = 3;
// Once the catalogue is done, levels are drawn from its last seventy.
constexpr int kFirstReplayedLevel = 80;
constexpr int kLastReplayedLevel = 149;
// Counted from zero like currentLevel, so the first win with an interstitial is the one the player
// sees as "Level 3".
constexpr int kFirstLevelWithInterstitial = 2;

// Null when there is no ad controller. Callers test it each time, and the level plays on without
// ads.
GoogleAdMobController* Ads() { return GoogleAdMobController::Instance.get(); }

/// The level after `stored`. Saved levels are 32-bit: at the largest one there is no next
/// number, and wrapping round to the most negative would wipe every unlock.
int LevelAfter(int stored) { return stored < std::numeric_limits<int>::max() ? stored + 1 : stored; }

/// The first level of the catalogue that loaded, or -1 when none did.
int FirstLoadedLevel(const core::LevelPrefabs& levels) {
  for (std::size_t index = 0; index < levels.Levels.size(); ++index) {
    if (levels.Levels[index]) return static_cast<int>(index);
  }
  return -1;
}

// Tolerates null, so a scene may leave out a canvas or indicator without breaking the flow that
// shows it.
void SetShown(platform::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void GameManager::Awake() {
  instance = this;
  // Must happen in Awake: Start reads both keys back, so the test level and car take the same path
  // as saved ones.
  if (istesting) {
    // The one place that flushes at once: a test run must survive being killed.
    SavedProgress::Write(ProgressKeys::CurrentLevel, testLevelNumber);
    SavedProgress::Write(ProgressKeys::SelectedCar, selectedCarNumber);
    engine().store().Flush();
  }
}

void GameManager::Start() {
  platform::Engine& host = engine();
  currentLevel = SavedProgress::Read(ProgressKeys::CurrentLevel);
  selectedCarNumber = SavedProgress::Read(ProgressKeys::SelectedCar);

  const int levelCount = levels ? static_cast<int>(levels->Levels.size()) : 0;
  if (currentLevel >= levelCount || currentLevel < 0) {
    // Past the last level: a random one of the hardest. The stored key keeps its value.
    const int last = std::min(kLastReplayedLevel, levelCount - 1);
    // The bounds shrink with a short catalogue: 150 levels give 80 and 149, two levels give 1 and
    // 1. With no levels both are -1 and are raised to 0; the levelCount tests below then keep the
    // empty list from being indexed.
    const int first = std::min(kFirstReplayedLevel, last);
    currentLevel = host.random().Range(std::max(0, first), std::max(0, last));
  }
  if (levelCount > 0 && !levels->Levels[currentLevel]) {
    const std::string missing = "[Level] level " + std::to_string(currentLevel + 1) + " could not be loaded";
    if (const int standIn = FirstLoadedLevel(*levels); standIn >= 0) {
      platform::Log::Error(missing + "; playing level " + std::to_string(standIn + 1) + " instead");
      // Only this run changes level. The stored number stays, so a win still unlocks from there:
      // stored 12 with 12 unlocked gives 13, even if level 0 stood in.
      currentLevel = standIn;
    } else {
      platform::Log::Error(missing + ", and no other level loaded either; there is no level to play");
    }
  }
  if (levelNoTxt) levelNoTxt->text = "Level " + std::to_string(currentLevel + 1);

  if (levelCount > 0 && levels->Levels[currentLevel]) {
    levelObj = &host.Instantiate(*levels->Levels[currentLevel], {0, 0, 0}, core::Quaternion::identity());
    // The level's first child marks where the car starts, so the order of children in a level
    // matters. A level without children lends its own position and rotation.
    playerSpawnPos =
        levelObj->transform().childCount() > 0 ? &levelObj->transform().GetChild(0)->gameObject() : levelObj.get();
  }

  const int carCount = carlist ? static_cast<int>(carlist->Cars.size()) : 0;
  if (carCount > 0) {
    if (selectedCarNumber < 0 || selectedCarNumber >= carCount || !carlist->Cars[selectedCarNumber]) {
      platform::Log::Error("[Level] car " + std::to_string(selectedCarNumber) +
                           " is not in the car list; driving car 0");
      // The saved choice is not overwritten; car 0 is for this run only.
      selectedCarNumber = 0;
    }
    const core::Vector3 position = playerSpawnPos ? playerSpawnPos->transform().position() : core::Vector3{};
    const core::Quaternion rotation =
        playerSpawnPos ? playerSpawnPos->transform().rotation() : core::Quaternion::identity();
    player = &host.Instantiate(*carlist->Cars[selectedCarNumber], position, rotation);
  }

  if (cameraOrbit && player) cameraOrbit->target = &player->transform();
  if (camerafollow && player) {
    camerafollow->objectToFollow = player;
    camerafollow->SnapToTarget();
  }
  if (cameraHigh && player) cameraHigh->target = &player->transform();
  if (cameraRingOrbit && player) {
    cameraRingOrbit->SetFollow(player.get());
    // Aimed a little above the car's middle, where its rig looks too.
    platform::Transform* aim = player->transform().Find("CameraLookAt");
    cameraRingOrbit->SetLookAt(aim ? &aim->gameObject() : player.get());
  }

  if (platform::GameObject* spot = host.FindWithTag("Finish_Point")) {
    const core::Vector3 at = spot->transform().position();
    if (arrowIndicator) {
      arrowIndicator->transform().SetPosition(at);
      arrowIndicator->SetActive(true);
    }
    if (fireworkParticleObj) {
      fireworkParticleObj->transform().SetPosition(at);
      fireworkParticleObj->SetActive(false);
    }
  }

  // Goes through the overload that takes an index because the saved number may not fit this
  // scene's rigs and any camera may start enabled.
  SwitchCamera(SavedProgress::Read(ProgressKeys::CurrentCamera));

  if (GoogleAdMobController* ads = Ads()) {
    ads->LogEvent("level_start" + std::to_string(currentLevel));
    ads->HideAdmobBanner();
    ads->ShowTopRightBannerAd();
  }
}

// ---------------------------------------------------------------------------------------
// Cameras

platform::Camera* GameManager::RigCamera(int index) {
  // Finds the camera on the rig itself or below it and remembers it. The memory matters: in the
  // hood view the car rig's camera hangs on the car, where a search under the rig would miss it.
  // Start's SwitchCamera call looks up every rig, which fills the cache early.
  if (index < 0 || index >= static_cast<int>(cameras.size()) || !cameras[index]) return nullptr;
  if (rigCameras.size() < cameras.size()) rigCameras.resize(cameras.size());
  platform::Ref<platform::Camera>& found = rigCameras[index];
  if (!found) {
    platform::Camera* camera = cameras[index]->GetComponent<platform::Camera>();
    found = camera ? camera : cameras[index]->GetComponentInChildren<platform::Camera>(true);
  }
  return found.get();
}

void GameManager::SetCameraEnabled(int index, bool enabled) {
  if (platform::Camera* camera = RigCamera(index)) camera->SetEnabled(enabled);
}

// Turns every camera off before turning one on, so at most one rig camera is left enabled. An
// index outside the list becomes 0, and that corrected value is saved: 7 with four rigs is stored
// as 0.
void GameManager::SwitchCamera(int _camera) {
  currentCamera = _camera;
  for (int i = 0; i < static_cast<int>(cameras.size()); ++i) SetCameraEnabled(i, false);
  if (currentCamera > static_cast<int>(cameras.size()) - 1 || currentCamera < 0) currentCamera = 0;
  SetCameraEnabled(currentCamera, true);
  SavedProgress::Write(ProgressKeys::CurrentCamera, currentCamera);
}

// Steps to the next rig and wraps: with four rigs, 3 becomes 4 and then 0. The old camera goes off
// before the new one comes on; with a single rig both are the same camera, and the other order
// would leave it off.
void GameManager::SwitchCamera() {
  const int previous = currentCamera;
  currentCamera += 1;
  if (currentCamera > static_cast<int>(cameras.size()) - 1) currentCamera = 0;
  SetCameraEnabled(previous, false);
  SetCameraEnabled(currentCamera, true);
  SavedProgress::Write(ProgressKeys::CurrentCamera, currentCamera);
}

// ---------------------------------------------------------------------------------------
// Relays

void GameManager::OnPointerDown() { SimpleCarController::OnApplyAccel.Raise(); }
void GameManager::OnPointerUp() { SimpleCarController::OnStopAccel.Raise(); }
void GameManager::OnBreakPointerDown() { SimpleCarController::OnApplyBreak.Raise(); }

void GameManager::OnBreakPointerUp() {
  platform::Log::Info("breakpointer up from game manger is");
  SimpleCarController::OnStopBreak.Raise();
}

void GameManager::ToggleGear() {
  // The gear is read from the widgets, not from the car; both start forward and flip together.
  SimpleCarController* car = SimpleCarController::instance.get();
  platform::Camera* rearView = car ? car->reversecamera : nullptr;
  if (forwardAccelObj && forwardAccelObj->activeSelf()) {
    SetShown(forwardAccelObj, false);
    SetShown(reverseAccelObj, true);
    SetShown(forwardGearObj, false);
    SetShown(reverseGearObj, true);
    if (rearView) {
      // The texture is set before the camera is enabled, so the rear view draws into the inset
      // image and not over the main picture.
      rearView->targetTexture = renderTexture;
      rearView->SetEnabled(true);
    }
    SetShown(reversecamViewImage, true);
  } else {
    SetShown(forwardAccelObj, true);
    SetShown(reverseAccelObj, false);
    SetShown(forwardGearObj, true);
    SetShown(reverseGearObj, false);
    if (rearView) rearView->SetEnabled(false);
    SetShown(reversecamViewImage, false);
  }
  // Raised in both directions, after the pedals are swapped. A held AxisButton that gets hidden
  // lets go of its axis, so the press does not carry over into the new gear.
  SimpleCarController::ToggleGear.Raise();
}

// ---------------------------------------------------------------------------------------
// Reloads

void GameManager::Restart() {
  if (GoogleAdMobController* ads = Ads(); ads && ads->rectBannerViewController) ads->rectBannerViewController->HideAd();
  SetShown(loadingCanvas, true);
  StartRoutine(DelayedLoading(0));
}

platform::Routine GameManager::DelayedLoading(int sceneIndex) {
  // sceneIndex is an offset from the running scene's build index: 0 loads the same scene again, -1
  // the one before it.
  co_await platform::WaitForSeconds{kLoadingSeconds};
  (void)engine().LoadSceneAsync(engine().activeScene().buildIndex() + sceneIndex);
}

// The loading canvas doubles as the "reload under way" flag. Restart and Home show it before they
// start the wait, and later presses or rewards that check it are dropped.
bool GameManager::IsLoading() const { return loadingCanvas && loadingCanvas->activeSelf(); }

// ---------------------------------------------------------------------------------------
// Hits, revive, parking

void GameManager::DecreaseHitChances() {
  // Indicators go out in list order. Hits beyond the list hide nothing but are still counted and
  // still raise onBarrierHit; with three indicators, the fourth hit only does that. Failing the
  // level is not decided here.
  if (currentHitIndex < static_cast<int>(hitchances.size()) && hitchances[currentHitIndex]) {
    hitchances[currentHitIndex]->SetActive(false);
  }
  currentHitIndex += 1;
  onBarrierHit.Raise();
}

void GameManager::ShowRevivePanel() {
  SetShown(revivePanel, true);
  SetShown(gamePlayCanvas, false);
}

void GameManager::GiveReiveReward() {
  SetShown(gamePlayCanvas, true);
  SetShown(revivePanel, false);
  if (messageBoxPanel) {
    if (messageBoxPanel->messageTxt) messageBoxPanel->messageTxt->text = "Reward granted!. you have been revived now!";
    messageBoxPanel->gameObject().SetActive(true);
  }
  SimpleCarController::OnRevive.Raise();
  for (platform::GameObject* indicator : hitchances) SetShown(indicator, true);
  // Goes back together with the indicators, so the next hit hides the first one again.
  currentHitIndex = 0;
}

void GameManager::StartFillingParkingBar() {
  // BayGlow reads the bar only while this canvas is active, so the glow on the bay grows along
  // with the fill.
  SetShown(parkingfillImageCanvas, true);
  SetShown(gamePlayCanvas, false);
  SetShown(arrowIndicator, false);
  SetShown(fireworkParticleObj, true);
  if (!parkingfillImage) {
    platform::Log::Error("[Level] the play scene has no parking bar; completing at once");
    OnGameComplete();
    return;
  }
  // The level is not won until the bar is full. A failure during these three seconds stands,
  // because OnGameComplete then returns at once.
  platform::TweenFillAmount(engine(), *parkingfillImage, 1.0f, kParkingBarSeconds, platform::Ease::Linear,
                            [this] { OnGameComplete(); });
}

// ---------------------------------------------------------------------------------------
// Outcomes

void GameManager::OnGameComplete() {
  // The first outcome wins. This also keeps a second call from showing another ad or logging the
  // event twice.
  if (isgameFailed || isgameCompleted) return;
  SetShown(arrowIndicator, false);
  SetShown(fireworkParticleObj, true);
  if (SimpleCarController* car = SimpleCarController::instance.get()) car->BreakPointerDown();
  isgameCompleted = true;
  SetShown(gamePlayCanvas, false);
  SetShown(gameCompleteCanvas, true);
  SetShown(CameraVictoryPartiles, true);
  GoogleAdMobController* ads = Ads();
  if (ads) {
    ads->HideAdmobBanner();
    ads->ShowRectBannerAd();
  }
  if (ads && currentLevel >= kFirstLevelWithInterstitial) ads->ShowInterstitialAd([] {});
  RemoveLevelAndCar();

  const int storedLevel = SavedProgress::Read(ProgressKeys::CurrentLevel);
  if (const int unlockedBefore = SavedProgress::Read(ProgressKeys::MaxUnlockedLevels);
      storedLevel >= unlockedBefore && LevelAfter(storedLevel) != unlockedBefore) {
    const int unlocked = LevelAfter(storedLevel);
    SavedProgress::Write(ProgressKeys::MaxUnlockedLevels, unlocked);
    platform::Log::Info("Max unlocked levels " + std::to_string(unlocked));
  }
  if (ads) ads->LogEvent("level_completed" + std::to_string(currentLevel));
}

void GameManager::RemoveLevelAndCar() {
  if (platform::GameObject* level = levelObj.get()) engine().Destroy(*level);
  if (platform::GameObject* car = player.get()) {
    // Must come before Destroy: CarCameraSystemHost uses this moment to take a camera riding on
    // the car back onto its rig, and CameraSightCheck still needs the car's position.
    onCarRemoving.Raise();
    engine().Destroy(*car);
  }
}

void GameManager::OnGameFail() {
  if (isgameCompleted || isgameFailed) return;
  // No progress is written on a failure, so a plain reload brings back the same stored level.
  isgameFailed = true;
  SetShown(gamePlayCanvas, false);
  SetShown(gameFailedCanvas, true);
  RemoveLevelAndCar();
  if (GoogleAdMobController* ads = Ads()) {
    ads->HideAdmobBanner();
    ads->ShowRectBannerAd();
    ads->LogEvent("level_failed" + std::to_string(currentLevel));
  }
}

void GameManager::OnNext() {
  const int storedLevel = SavedProgress::Read(ProgressKeys::CurrentLevel);
  // Moves on only if the next level is unlocked. After a win at stored 5, unlocked is 6 and 6 is
  // stored; with 6 and 6 the number stays and the same level reloads.
  if (storedLevel < SavedProgress::Read(ProgressKeys::MaxUnlockedLevels)) {
    SavedProgress::Write(ProgressKeys::CurrentLevel, LevelAfter(storedLevel));
  }
  Restart();
}

void GameManager::SkipLevel() {
  // The reward may come after this scene has gone; then nothing is granted.
  platform::Ref<GameManager> self(this);
  if (GoogleAdMobController* ads = Ads()) {
    ads->ShowRewardedAd([self] {
      if (self) self->GiveSkipLevelReward();
    });
  }
}

void GameManager::GiveSkipLevelReward() {
  // A reward that arrives once a reload has begun is dropped, so it cannot change the level number
  // or start a second load.
  if (IsLoading()) return;
  const int storedLevel = SavedProgress::Read(ProgressKeys::CurrentLevel);
  if (storedLevel >= SavedProgress::Read(ProgressKeys::MaxUnlockedLevels)) {
    SavedProgress::Write(ProgressKeys::CurrentLevel, LevelAfter(storedLevel));
    SavedProgress::Write(ProgressKeys::MaxUnlockedLevels, LevelAfter(storedLevel));
  }
  Restart();
}

void GameManager::Replay() {
  if (GoogleAdMobController* ads = Ads()) ads->HideRectBannerAd();
  if (IsLoading()) return;
  // Pins the level just played. With 150 stored and level 97 drawn at random, a bare reload would
  // draw again; storing 97 brings the same level back.
  SavedProgress::Write(ProgressKeys::CurrentLevel, currentLevel);
  Restart();
}

void GameManager::Home() {
  if (GoogleAdMobController* ads = Ads()) ads->HideRectBannerAd();
  if (IsLoading()) return;
  SetShown(loadingCanvas, true);
  // Home relies on the build order: the scene it returns to sits directly before the play scene.
  StartRoutine(DelayedLoading(-1));
}

void GameManager::OnPause() {
  SetShown(gamePauseCanvas, true);
  if (GoogleAdMobController* ads = Ads()) {
    ads->ShowRectBannerAd();
    ads->HideAdmobBanner();
  }
}

void GameManager::Resume() {
  if (GoogleAdMobController* ads = Ads()) {
    ads->HideRectBannerAd();
    ads->ShowTopRightBannerAd();
  }
  SetShown(gamePauseCanvas, false);
}

void GameManager::ShowSettings() { SetShown(settingsCanvas, true); }

void GameManager::HideSettings() {
  GoogleAdMobController* ads = Ads();
  if (ads && ads->interstitialAdController && ads->interstitialAdController->IsInterLoaded()) {
    // With an ad ready, the settings stay open until its callback closes them. The callback holds
    // a Ref and tests it because the scene, and the canvas with it, may be gone by then.
    platform::Ref<platform::GameObject> settings(settingsCanvas);
    ads->interstitialAdController->ShowAd([settings] {
      if (settings && settings->activeSelf()) settings->SetActive(false);
    });
    return;
  }
  SetShown(settingsCanvas, false);
}
