#include "progression/LevelManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progression/ButtonScript.h"
#include "progression/SavedProgress.h"

void LevelManager::OnEnable() {
  if (testLevels) SavedProgress::Write(ProgressKeys::MaxUnlockedLevels, unlockLevels);
  maxUnlockedLevels = SavedProgress::Read(ProgressKeys::MaxUnlockedLevels);
  currentSelectLvl = SavedProgress::Read(ProgressKeys::CurrentLevel);
  platform::Log::Info("max unlocked levels " + std::to_string(maxUnlockedLevels));
  // Rounded down, negatives included: a bad stored value still lands on a whole page.
  int page = maxUnlockedLevels / kPageSize;
  if (maxUnlockedLevels < 0 && maxUnlockedLevels % kPageSize != 0) --page;
  // However bad the value, a page's level numbers (and each one plus one) fit an int.
  constexpr int kLastPage = (std::numeric_limits<int>::max() - kPageSize) / kPageSize;
  constexpr int kFirstPage = std::numeric_limits<int>::min() / kPageSize + 1;
  _mintLimit = kPageSize * std::clamp(page, kFirstPage, kLastPage);
  RefreshLevelButtons();
}

int LevelManager::LevelCount() const {
  return levelsScriptableObj ? static_cast<int>(levelsScriptableObj->Levels.size()) : 0;
}

void LevelManager::RefreshLevelButtons() {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    platform::GameObject& object = *buttons[i];
    ButtonScript* script = object.GetComponent<ButtonScript>();
    if (!script) continue;
    const int level = _mintLimit + static_cast<int>(i);
    const int unlocked = SavedProgress::Read(ProgressKeys::MaxUnlockedLevels);
    platform::Image* ownImage = object.GetComponent<platform::Image>();
    script->currentLevel = level;
    script->SetLevelText();
    if (level > unlocked) {
      // Locked: the scene's visibility stays as it is.
      if (ownImage) ownImage->SetEnabled(false);
      if (script->button) script->button->interactable = false;
      if (script->lockImage) script->lockImage->SetActive(true);
      continue;
    }
    if (script->lockImage) script->lockImage->SetActive(false);
    if (script->button) script->button->interactable = true;
    // Only while the level after it exists: the last level is reached by "next" in play.
    object.SetActive(level + 1 <= LevelCount() - 1);
    if (ownImage) ownImage->SetEnabled(level == currentSelectLvl);
  }
}

// With 40 levels the page starts run 0, 18, 36, since 0 and 18 are below 40 - 18 = 22. A further
// click at 36 moves nothing and hides the button; PreviousClick brings it back when it turns a
// page.
void LevelManager::NexTClick() {
  if (_mintLimit < LevelCount() - kPageSize) {
    if (previouBtn) previouBtn->SetActive(true);
    _mintLimit += kPageSize;
  } else if (nextBtn) {
    nextBtn->SetActive(false);
  }
  RefreshLevelButtons();
}

void LevelManager::PreviousClick() {
  if (_mintLimit >= 1) {
    if (nextBtn) nextBtn->SetActive(true);
    _mintLimit -= kPageSize;
  } else if (previouBtn) {
    previouBtn->SetActive(false);
  }
  RefreshLevelButtons();
}
