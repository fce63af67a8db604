/*
 * Runs a timed offer. Enabling empties the bar, hides the decline button and starts a tween whose
 * end reveals it; disabling cancels that tween. Declining fails the level, while accepting
 * requests an ad whose reward callback reaches the level controller.
 */
#include "level/RevivePanel.h"

#include "ads/GoogleAdMobController.h"
#include "ads/RewardedAdController.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageTweens.h"

namespace {
constexpr double kCountdownSeconds = 4;
}

core::Event<> RevivePanel::OnDeclined;
core::Event<> RevivePanel::OnVideoAsked;

void RevivePanel::OnEnable() {
  if (fillBar) fillBar->SetFillAmount(0);
  if (nothaksButton) nothaksButton->SetActive(false);
  if (fillBar) {
    // The callback runs up to four seconds later, so it tests a Ref instead of trusting a bare
    // pointer.
    platform::Ref<RevivePanel> self(this);
    countdown_ = platform::TweenFillAmount(engine(), *fillBar, 1.0f, kCountdownSeconds, platform::Ease::Linear, [self] {
      if (self) self->ActivateNoThanksButton();
    });
  }
}

void RevivePanel::OnDisable() {
  engine().tweens().Cancel(countdown_);
  countdown_ = {};
}

void RevivePanel::ActivateNoThanksButton() {
  if (nothaksButton) nothaksButton->SetActive(true);
  platform::Log::Info("no thanks");
}

void RevivePanel::NothanksButton() {
  OnDeclined.Raise();
  if (GameManager* level = GameManager::instance.get()) level->OnGameFail();
  gameObject().SetActive(false);
}

void RevivePanel::ReviveButton() {
  OnVideoAsked.Raise();
  GoogleAdMobController* ads = GoogleAdMobController::Instance.get();
  // Without an ad controller no reward is given, and the offer stays open to be declined.
  if (!ads || !ads->rewardedAdController) return;
  platform::Ref<GameManager> level = GameManager::instance;
  ads->rewardedAdController->ShowAd([level] {
    if (level) level->GiveReiveReward();
  });
}
