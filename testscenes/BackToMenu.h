#pragma once

#include "platform/Component.h"
#include "platform/ui/Rect.h"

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
  /// Something drawn over the GUI (a full-screen ad) covers the button: it takes Escape too.
  bool ButtonCovered() const;

  bool leaving_ = false;
  platform::Rect button_;  // where the last GUI pass drew the button (GUI pixels)
};
