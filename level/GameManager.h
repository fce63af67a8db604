#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CarConfiguration.h"
#include "core/Event.h"
#include "core/LevelPrefabs.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Camera;
class GameObject;
class Image;
class RenderTexture;
class Text;
}  // namespace platform
class CarCameraFollow;
class MessageBoxPanel;
class OrbitCamera;
class SmoothCamera;
class ThirdPersonCamera;

/// Runs one attempt at a level in the play scene: creates the level and the car, relays
/// the pedals and the gear button to the car, and decides how the level ends (hits,
/// revive, parking, completion, failure). Every attempt reloads the play scene, so each
/// gets a fresh controller.
class GameManager : public platform::Component {
 public:
  /// The level controller of the play scene; set on creation, never cleared.
  static platform::Ref<GameManager> instance;

  // Fields in their declaration order; editor-set ones come from the play scene. The
  // pointer rule (see GameObject.h): the catalogues outlive every scene and the widgets,
  // panels, rigs and markers are made by the play scene's builder with this controller, so
  // they are plain pointers; the level and the car come and go while it runs, so they are
  // `Ref`s, and so is anything a late callback (an ad's) reaches.
  const core::LevelPrefabs* levels = nullptr;
  const core::CarConfiguration* carlist = nullptr;
  platform::GameObject* gamePlayCanvas = nullptr;
  platform::GameObject* gameCompleteCanvas = nullptr;
  platform::GameObject* gameFailedCanvas = nullptr;
  platform::GameObject* gamePauseCanvas = nullptr;
  platform::GameObject* settingsCanvas = nullptr;
  platform::GameObject* loadingCanvas = nullptr;
  platform::GameObject* revivePanel = nullptr;
  MessageBoxPanel* messageBoxPanel = nullptr;
  platform::GameObject* CameraVictoryPartiles = nullptr;

 private:
  int currentLevel = 0;

 public:
  int selectedCarNumber = 0;
  std::vector<platform::GameObject*> cameras;

 private:
  int currentCamera = 0;

 public:
  OrbitCamera* cameraOrbit = nullptr;
  CarCameraFollow* camerafollow = nullptr;
  SmoothCamera* cameraHigh = nullptr;            ///< the high view; its target is the car
  ThirdPersonCamera* cameraRingOrbit = nullptr;  ///< follows and looks at the car

  /// Raised on every barrier hit the car reports, after the hit is counted.
  core::Event<> onBarrierHit;
  /// Raised just before the car is removed at the end of the level, while it still exists:
  /// anything riding on it (a camera on its hood mount) can get off.
  core::Event<> onCarRemoving;

 private:
  std::string CURRENT_LEVEL = "currentlevel";

 public:
  platform::Text* levelNoTxt = nullptr;
  bool istesting = false;
  int testLevelNumber = 0;
  platform::Image* parkingfillImage = nullptr;
  platform::GameObject* parkingfillImageCanvas = nullptr;
  std::vector<platform::GameObject*> hitchances;
  int currentHitIndex = 0;
  platform::GameObject* forwardAccelObj = nullptr;
  platform::GameObject* reverseAccelObj = nullptr;
  platform::GameObject* forwardGearObj = nullptr;
  platform::GameObject* reverseGearObj = nullptr;
  std::shared_ptr<platform::RenderTexture> renderTexture;
  platform::GameObject* reversecamViewImage = nullptr;

 private:
  platform::Ref<platform::GameObject> levelObj;
  platform::Ref<platform::GameObject> playerSpawnPos;
  platform::Ref<platform::GameObject> player;

 public:
  platform::GameObject* arrowIndicator = nullptr;
  platform::GameObject* fireworkParticleObj = nullptr;

 private:
  bool isgameCompleted = false;
  bool isgameFailed = false;
  std::vector<platform::Ref<platform::Camera>> rigCameras;  // found on first use

 public:
  // Cameras.
  /// Enables the next camera rig, cyclically (the camera button).
  void SwitchCamera();
  /// Enables camera rig `_camera` (beyond the last one: rig 0) and saves the choice.
  void SwitchCamera(int _camera);

  // Pointer relays of the on-screen pedals and the gear button.
  void OnPointerDown();
  void OnPointerUp();
  void OnBreakPointerDown();
  void OnBreakPointerUp();
  void ToggleGear();

  // Reloads.
  void Restart();
  platform::Routine DelayedLoading(int sceneIndex);

  // Reported by the car.
  void DecreaseHitChances();
  void ShowRevivePanel();
  void StartFillingParkingBar();

  // How the level ends.
  void GiveReiveReward();
  /// The end of the parking bar: the level is won.
  void OnGameComplete();
  void OnGameFail();
  void OnNext();
  void SkipLevel();
  void GiveSkipLevelReward();
  void Replay();
  void Home();
  void OnPause();
  void Resume();
  void ShowSettings();
  void HideSettings();

  int CurrentLevel() const { return currentLevel; }
  int CurrentCamera() const { return currentCamera; }
  bool IsGameCompleted() const { return isgameCompleted; }
  bool IsGameFailed() const { return isgameFailed; }
  platform::GameObject* LevelObject() const { return levelObj.get(); }
  platform::GameObject* Player() const { return player.get(); }
  /// The camera component of rig `index`: on the rig's object or under it (found once, so
  /// a camera the rig has moved elsewhere is still the rig's).
  platform::Camera* RigCamera(int index);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetCameraEnabled(int index, bool enabled);
  void RemoveLevelAndCar();
  bool IsLoading() const;
};
