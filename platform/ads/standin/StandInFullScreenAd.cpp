/*
 * Carries one loaded full-screen ad through its single showing, for interstitials and rewarded
 * videos alike. Show() uses the ad up, describes it to the presenter and hands over callbacks;
 * these lead to Opened(), RewardEarned() and Closed(), which pass events to the game through the
 * core. The mutex guards the handlers and the flags, and is released before a handler is called,
 * so a handler may call the ad again. The flags are never reset, so another showing needs a newly
 * loaded ad.
 */
#include "platform/ads/standin/StandInFullScreenAd.h"

#include "platform/ads/standin/AdCreativeMaker.h"
#include "platform/ads/standin/AdErrors.h"
#include "platform/ads/standin/StandInAdCore.h"

namespace platform {

StandInFullScreenAd::StandInFullScreenAd(std::shared_ptr<StandInAdCore> core, FullScreenShow::Kind kind,
                                         std::string adUnitId, AdOutcome outcome, std::uint64_t servedNumber)
    : core_(std::move(core)),
      kind_(kind),
      adUnitId_(std::move(adUnitId)),
      outcome_(outcome),
      servedNumber_(servedNumber) {}

AdFormat StandInFullScreenAd::format() const {
  return kind_ == FullScreenShow::Kind::Rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
}

void StandInFullScreenAd::SetEvents(FullScreenEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

// The outcome is not consulted: an ad due to fail on opening still answers true here, and the
// failure shows up in Show().
bool StandInFullScreenAd::CanShowAd() const {
  {
    std::lock_guard lock(mutex_);
    if (used_ || destroyed_) return false;
  }
  return !core_->isShutDown() && !core_->IsCoveringScreen();
}

std::optional<ResponseInfo> StandInFullScreenAd::GetResponseInfo() const {
  return StandInAdCore::ResponseFor(servedNumber_);
}

void StandInFullScreenAd::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
}

void StandInFullScreenAd::Emit(std::function<void(const FullScreenEvents&)> call) {
  // The queued event owns the ad, so it still arrives if the game has let go of its pointer;
  // Destroy() is what silences it.
  core_->Emit([self = shared_from_this(), call = std::move(call)] {
    FullScreenEvents events;
    {
      std::lock_guard lock(self->mutex_);
      if (self->destroyed_) return;
      events = self->events_;
    }
    call(events);
  });
}

void StandInFullScreenAd::Show(std::function<void(const Reward&)> onReward) {
  bool again = false;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_ || core_->isShutDown()) return;
    again = used_;
    // The ad is spent by the attempt, not by success. One due to fail on opening reports
    // FailedToOpen() on the first call and AlreadyShown() on the next.
    used_ = true;
  }
  if (again) return FailToOpen(AdErrors::AlreadyShown());
  if (outcome_ == AdOutcome::FailToOpen) return FailToOpen(AdErrors::FailedToOpen());

  const AdNetworkSettings& settings = core_->settings();
  FullScreenShow show;
  show.kind = kind_;
  show.creative = AdCreativeMaker::Make(servedNumber_);
  show.videoSeconds = settings.rewardedVideoSeconds;
  show.closeAfterSeconds = settings.interstitialCloseAfterSeconds;
  // Halfway through: late enough to have seen the video, before the reward.
  if (outcome_ == AdOutcome::LeaveBeforeReward) show.viewerLeavesAtSeconds = settings.rewardedVideoSeconds * 0.5;
  // The callbacks hold the ad, so it lives as long as the presenter keeps them.
  const std::shared_ptr<StandInFullScreenAd> self = shared_from_this();
  show.onOpened = [self] { self->Opened(); };
  show.onClicked = [self] {
    self->Emit([](const FullScreenEvents& events) {
      if (events.clicked) events.clicked();
    });
  };
  if (kind_ == FullScreenShow::Kind::Rewarded) {
    show.onRewardEarned = [self, onReward = std::move(onReward)] { self->RewardEarned(onReward); };
  }
  show.onClosed = [self] { self->Closed(); };
  // This is noted before the presenter is asked, so that a refusal can overwrite it with "failed
  // to open".
  core_->NoteState(format(), adUnitId_, "showing");
  if (const auto refused = core_->ShowFullScreen(std::move(show))) FailToOpen(*refused);
}

void StandInFullScreenAd::FailToOpen(const AdError& error) {
  core_->NoteState(format(), adUnitId_, "failed to open");
  Emit([error](const FullScreenEvents& events) {
    if (events.fullScreenFailedToOpen) events.fullScreenFailedToOpen(error);
  });
}

void StandInFullScreenAd::Opened() {
  const AdValue value = AdCreativeMaker::ValueOf(servedNumber_);
  // The three events share one Emit(), so they go to the same copy of the handlers, even if the
  // first handler destroys the ad.
  Emit([value](const FullScreenEvents& events) {
    if (events.fullScreenOpened) events.fullScreenOpened();
    if (events.impressionRecorded) events.impressionRecorded();
    if (events.paid) events.paid(value);
  });
}

void StandInFullScreenAd::RewardEarned(std::function<void(const Reward&)> onReward) {
  {
    std::lock_guard lock(mutex_);
    // Once per showing, and never once the viewer has left.
    if (rewarded_ || closed_) return;
    rewarded_ = true;
  }
  if (!onReward) return;
  core_->Emit([self = shared_from_this(), onReward = std::move(onReward)] {
    {
      std::lock_guard lock(self->mutex_);
      // Checked again when raised, so an ad destroyed after the reward was earned no longer grants
      // it.
      if (self->destroyed_) return;
    }
    onReward(RewardOf());
  });
}

void StandInFullScreenAd::Closed() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    // From here on RewardEarned() does nothing, and a repeated close raises no second event.
    closed_ = true;
  }
  core_->NoteState(format(), adUnitId_, "used");
  Emit([](const FullScreenEvents& events) {
    if (events.fullScreenClosed) events.fullScreenClosed();
  });
}

}  // namespace platform
