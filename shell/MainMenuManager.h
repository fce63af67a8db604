#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {
class GameObject;
}

/// The menu controller: switches the menu's screens, places the banners for each, shows
/// an interstitial before the level grid when the ad coordinator says one is due, quits
/// the game and opens store and web links.
///
/// The screens are stacked canvases: the garage over the main menu, the mode selection
/// over the garage, the level grid over both, so backing out of the grid lands on the
/// mode selection again.
class MainMenuManager : public platform::Component {
 public:
  /// The menu controller of the menu scene; set when it starts, never cleared.
  static platform::Ref<MainMenuManager> instance;

  platform::GameObject* mainMenuCanvas = nullptr;
  platform::GameObject* levelCanvas = nullptr;
  platform::GameObject* loadingCanvas = nullptr;
  platform::GameObject* adLoadingCanvas = nullptr;
  platform::GameObject* quiteCanvas = nullptr;
  platform::GameObject* garageCanvas = nullptr;
  platform::GameObject* modeSelectionCanvas = nullptr;
  platform::GameObject* settingsCanvas = nullptr;

  /// The app store's host for the listing link.
  std::string storeHost = "play.google.com";
  /// How long an interstitial that was asked to show may take to come up before the grid
  /// opens without it (s, real time): one that fails to open never calls back.
  double adOpenTimeout = 3;

  void ShowGarage(bool _show);
  void ShowModeSelection(bool _show);
  void ShowLevelCanvas();
  void ShowDelayedInterstitial();
  void ShowLevelCanvasAfterAD();
  void HideLevelCanvas();
  void QuitGame();
  void YesQuit();
  void No();
  void ShowSettingsPanel();
  void HideSettingsPanel();
  void Rateus();
  void MoreGames(const std::string& url);

 protected:
  void Start() override;

 private:
  /// Opens the grid if the ad-loading overlay is still up once `adOpenTimeout` has passed.
  platform::Routine OpenGridIfTheAdNeverCame();

  platform::RoutineId adTimeout_;
};
