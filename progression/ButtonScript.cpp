/*
 * Turns one grid button's click into a level start. The click handler attached in Start stores the
 * level index, swaps the menu's ad-loading canvas for the loading one and schedules
 * DelayedLoading.
 */
#include "progression/ButtonScript.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/SavedProgress.h"
#include "shell/MainMenuManager.h"

void ButtonScript::Start() {
  if (button) button->onClick.AddListener([this] { SetCurrentLevel(); });
}

void ButtonScript::SetLevelText() {
  if (!levelnoTxt) return;
  const int shown = currentLevel + 1;
  // Index 8 reads "09" and index 9 reads "10"; a negative index gets no padding, so -1 reads "0".
  levelnoTxt->text = (currentLevel >= 0 && currentLevel <= 8 ? "0" : "") + std::to_string(shown);
}

void ButtonScript::SetCurrentLevel() {
  // Stored before the load is scheduled, so the choice is in place when the next scene opens.
  SavedProgress::Write(ProgressKeys::CurrentLevel, currentLevel);
  if (MainMenuManager* menu = MainMenuManager::instance.get()) {
    if (menu->loadingCanvas) menu->loadingCanvas->SetActive(true);
    if (menu->adLoadingCanvas) menu->adLoadingCanvas->SetActive(false);
  }
  Invoke(&ButtonScript::DelayedLoading, "DelayedLoading", kLoadDelaySeconds);
}

void ButtonScript::DelayedLoading() { (void)engine().LoadSceneAsync(engine().activeScene().buildIndex() + 1); }
