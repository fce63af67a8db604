#pragma once

#include "platform/Component.h"

namespace platform {
class Button;
}

/// The level-failed panel: offers to skip the level for a rewarded video.
class GameFailPanel : public platform::Component {
 public:
  platform::Button* skipLevelButton = nullptr;

  /// Asks for a rewarded video whose reward skips the level.
  void ReviveButton();

 protected:
  void Start() override;
};
