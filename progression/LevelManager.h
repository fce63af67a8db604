#pragma once

#include <vector>

#include "core/LevelPrefabs.h"
#include "platform/Component.h"

namespace platform {
class GameObject;
}

/// The level grid: shows one page of 18 levels at a time on its buttons, the unlocked
/// ones clickable and the others locked, with next and previous page buttons. Every time
/// the grid is shown it opens on the page of the highest unlocked level.
class LevelManager : public platform::Component {
 public:
  /// Levels on a page, whatever the number of buttons.
  static constexpr int kPageSize = 18;

  /// The level catalogue; only its number of levels is used here.
  const core::LevelPrefabs* levelsScriptableObj = nullptr;
  /// The grid's buttons in display order, each carrying a `ButtonScript`.
  std::vector<platform::GameObject*> buttons;

 private:
  int maxUnlockedLevels = 0;  // "maxunlockedLevels" as read when the grid was shown
  int currentSelectLvl = 0;   // "currentlevel" as read when the grid was shown

 public:
  /// Forces "maxunlockedLevels" to `unlockLevels` every time the grid is shown (testing).
  bool testLevels = false;
  int unlockLevels = 0;
  platform::GameObject* nextBtn = nullptr;
  platform::GameObject* previouBtn = nullptr;
  /// Level index on the page's first button.
  int _mintLimit = 0;

  /// Sets every button's level, label, lock, clickability and visibility for the page.
  void RefreshLevelButtons();
  void NexTClick();
  void PreviousClick();

 protected:
  /// Reads the progress and opens on the page of the highest unlocked level.
  void OnEnable() override;

 private:
  int LevelCount() const;
};
