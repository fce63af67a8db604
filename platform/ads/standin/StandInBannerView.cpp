/*
 * Keeps what the game asked of a banner and what its loads brought, and leaves the drawing to the
 * core. Show(), Hide(), SetPosition() and Destroy() change the fields and then have the core sync
 * the screen, which can read the result through drawing(). LoadAd() sends a request whose answer
 * comes back in Loaded() or LoadFailed(). The mutex guards the changing state because answers may
 * arrive on the worker. It is released before a handler or SyncBanners() runs, since either may
 * come back into a method that locks it.
 */
#include "platform/ads/standin/StandInBannerView.h"

#include "platform/ads/standin/AdCreativeMaker.h"
#include "platform/ads/standin/AdErrors.h"
#include "platform/ads/standin/AdPositionName.h"
#include "platform/ads/standin/StandInAdCore.h"

namespace platform {

StandInBannerView::StandInBannerView(std::shared_ptr<StandInAdCore> core, std::string adUnitId, AdSize size,
                                     AdPosition position)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void StandInBannerView::SetEvents(BannerEvents events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

void StandInBannerView::LoadAd(const AdRequest&) {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_ || core_->isShutDown()) return;
    // Only the state text changes here: an ad loaded earlier stays drawable while the new one is
    // on its way.
    loadState_ = "loading";
  }
  const StandInRequest request = core_->NoteRequest(AdFormat::Banner, adUnitId_);
  const double latency = core_->outcomes().NextLatency();
  // A pending load does not keep the banner alive; if the game lets go of it first, the answer is
  // dropped.
  std::weak_ptr<StandInBannerView> weak = weak_from_this();
  core_->Request(latency, [weak, request]() -> AdEventQueue::Raise {
    if (request.outcome == AdOutcome::NoFill || request.outcome == AdOutcome::LoadError) {
      const AdError error = request.outcome == AdOutcome::NoFill ? AdErrors::NoFill() : AdErrors::NetworkError();
      return [weak, error] {
        if (auto banner = weak.lock()) banner->LoadFailed(error);
      };
    }
    const ResponseInfo response = StandInAdCore::ResponseFor(request.number);
    return [weak, number = request.number, response] {
      if (auto banner = weak.lock()) banner->Loaded(number, response);
    };
  });
}

void StandInBannerView::Loaded(std::uint64_t number, ResponseInfo response) {
  BannerEvents events;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    loadState_ = "loaded";
    response_ = std::move(response);
    servedNumber_ = number;
    // servedNumber_ says which request filled the banner, while loadNumber_ counts its successful
    // loads. If requests 5 and 8 both fill it, servedNumber_ goes from 5 to 8 and loadNumber_ from
    // 1 to 2.
    ++loadNumber_;
    events = events_;
  }
  if (events.loaded) events.loaded();
}

// The response, the served number and the load count stay as they were, so after a failed reload
// the earlier ad is still wanted on the screen.
void StandInBannerView::LoadFailed(const AdError& error) {
  BannerEvents events;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    loadState_ = "failed";
    events = events_;
  }
  if (events.loadFailed) events.loadFailed(error);
}

void StandInBannerView::Emit(std::function<void(const BannerEvents&)> call) {
  std::weak_ptr<StandInBannerView> weak = weak_from_this();
  core_->Emit([weak, call = std::move(call)] {
    auto banner = weak.lock();
    if (!banner) return;
    BannerEvents events;
    {
      // Both the destroyed flag and the handlers are read when the event is raised, so Destroy()
      // silences events already queued, and a later SetEvents() decides who hears them.
      std::lock_guard lock(banner->mutex_);
      if (banner->destroyed_) return;
      events = banner->events_;
    }
    call(events);
  });
}

void StandInBannerView::RaiseDrawn(std::uint64_t) {
  std::uint64_t served = 0;
  {
    std::lock_guard lock(mutex_);
    served = servedNumber_;
  }
  // The value is worked out now, so a load that finishes before the event is raised does not
  // change the amount.
  const AdValue value = AdCreativeMaker::ValueOf(served);
  Emit([](const BannerEvents& events) {
    if (events.impressionRecorded) events.impressionRecorded();
  });
  Emit([value](const BannerEvents& events) {
    if (events.paid) events.paid(value);
  });
}

void StandInBannerView::RaiseClicked() {
  Emit([](const BannerEvents& events) {
    if (events.clicked) events.clicked();
  });
}

void StandInBannerView::Show() {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    // The wish is kept even with no ad loaded: drawing() reports wanted as false while loadNumber_
    // is 0, and as true once the first load makes it 1.
    shown_ = true;
  }
  core_->SyncBanners();
}

void StandInBannerView::Hide() {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    shown_ = false;
  }
  core_->SyncBanners();
}

void StandInBannerView::SetPosition(AdPosition position) {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    position_ = position;
  }
  core_->SyncBanners();
}

void StandInBannerView::Destroy() {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    destroyed_ = true;
    shown_ = false;
  }
  core_->SyncBanners();
}

std::optional<ResponseInfo> StandInBannerView::GetResponseInfo() const {
  std::lock_guard lock(mutex_);
  return response_;
}

AdPosition StandInBannerView::position() const {
  std::lock_guard lock(mutex_);
  return position_;
}

bool StandInBannerView::isShown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

StandInBannerView::Drawing StandInBannerView::drawing() const {
  std::lock_guard lock(mutex_);
  Drawing drawing;
  drawing.destroyed = destroyed_;
  drawing.wanted = shown_ && loadNumber_ > 0;
  drawing.size = size_;
  drawing.position = position_;
  drawing.creative = AdCreativeMaker::Make(servedNumber_);
  drawing.loadNumber = loadNumber_;
  return drawing;
}

// "shown at" tells what was asked, not what is drawn, so it can stand beside "not loaded" or
// "failed".
std::string StandInBannerView::InspectorLine() const {
  std::lock_guard lock(mutex_);
  return "Banner " + adUnitId_ + " (" + std::to_string(size_.width) + " x " + std::to_string(size_.height) +
         "): " + loadState_ + ", " + (shown_ ? std::string("shown at ") + AdPositionName(position_) : "hidden");
}

}  // namespace platform
