#pragma once

#include "platform/Component.h"

/// The way out of the ball scene: Escape, or the small "Back" button at the top left,
/// loads the menu.
class BackToMenu : public platform::Component {
 public:
  /// The menu's build index is this far below the ball scene's.
  static constexpr int kScenesBelow = 2;
  static constexpr const char* kLabel = "Back";

  /// Starts loading the menu; a second call while it loads does nothing.
  void LoadMenu();

 protected:
  void Update() override;
  void OnGUI() override;

 private:
  bool leaving_ = false;
};
