/*
 * Connects the skip button to a rewarded video and hands its reward to the level controller.
 */
#include "level/GameFailPanel.h"

#include "ads/GoogleAdMobController.h"
#include "ads/RewardedAdController.h"
#include "level/GameManager.h"
#include "platform/ui/Button.h"

void GameFailPanel::Start() {
  if (skipLevelButton) skipLevelButton->onClick.AddListener([this] { ReviveButton(); });
}

void GameFailPanel::ReviveButton() {
  GoogleAdMobController* ads = GoogleAdMobController::Instance.get();
  if (!ads || !ads->rewardedAdController) return;
  // Held as a Ref, so a reward that comes after the level has gone does nothing.
  platform::Ref<GameManager> level = GameManager::instance;
  ads->rewardedAdController->ShowAd([level] {
    if (level) level->GiveSkipLevelReward();
  });
}
