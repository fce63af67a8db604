/*
 * Pays a random coin reward when the panel starts, and hides the rectangular banner ad before
 * passing the player's choice to the GameManager, if there is one.
 */
#include "level/LevelCompletePanel.h"

#include <string>

#include "ads/GoogleAdMobController.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "progression/CashManager.h"

namespace {
constexpr int kLowestReward = 200;
constexpr int kHighestReward = 419;

void HideRectBanner() {
  if (GoogleAdMobController* ads = GoogleAdMobController::Instance.get()) ads->HideRectBannerAd();
}
}  // namespace

void LevelCompletePanel::Start() {
  // The amount is kept in reward_, so the text, the coins paid and Reward() all agree.
  reward_ = engine().random().Range(kLowestReward, kHighestReward);
  if (rewardAmountTxt) rewardAmountTxt->text = std::to_string(reward_);
  CashManager::AddCoins(reward_);
}

void LevelCompletePanel::Home() {
  HideRectBanner();
  if (GameManager* level = GameManager::instance.get()) level->Home();
}

void LevelCompletePanel::Replay() {
  HideRectBanner();
  if (GameManager* level = GameManager::instance.get()) level->Replay();
}

void LevelCompletePanel::Next() {
  HideRectBanner();
  if (GameManager* level = GameManager::instance.get()) level->OnNext();
}
