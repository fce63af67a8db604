#pragma once

#include "platform/Component.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

/// One level button of the level grid: shows its level's number and lock, and on a click
/// stores the level and loads the play scene after a short wait.
class ButtonScript : public platform::Component {
 public:
  int currentLevel = 0;                       ///< level index this button stands for
  platform::Text* levelnoTxt = nullptr;       ///< the level number shown on the button
  platform::GameObject* lockImage = nullptr;  ///< lock overlay, shown on locked levels
  platform::Button* button = nullptr;         ///< the clickable control

  /// The wait between a click and the play scene's load (s, game time).
  static constexpr double kLoadDelaySeconds = 1.5;

  /// Writes the label: `currentLevel` + 1, with a leading "0" below 10.
  void SetLevelText();
  /// Chooses this level and loads the play scene after `kLoadDelaySeconds`.
  void SetCurrentLevel();
  /// Loads the scene after the active one (the play scene).
  void DelayedLoading();

 protected:
  void Start() override;
};
