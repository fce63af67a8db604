/*
 * Runs the network's requests, screen and banners in one of two modes. With `mainThread_` set, the
 * worker only prepares a result and `Step` raises it from the queue once its time has come;
 * otherwise the worker waits out the latency and raises the result itself. `Step` also drives the
 * presenter and compares the registered banners with what was last drawn. After `Shutdown`, new
 * requests and events are dropped, and the request records stay readable under their own mutex.
 */
#include "platform/ads/standin/StandInAdCore.h"

#include <algorithm>
#include <array>

#include "platform/ads/standin/AdErrors.h"
#include "platform/ads/standin/StandInBannerView.h"

namespace platform {
namespace {

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::Banner:
      break;
  }
  return "Banner";
}

}  // namespace

// `outcomes_` is built from the member, as the parameter has been moved from by then; `settings_`
// must therefore be declared before it.
StandInAdCore::StandInAdCore(AdNetworkSettings settings) : settings_(std::move(settings)), outcomes_(settings_) {}

StandInAdCore::~StandInAdCore() {
  // The worker's tasks point at this core: it stops before anything else goes.
  worker_.Stop();
}

void StandInAdCore::Request(double latency, std::function<AdEventQueue::Raise()> work) {
  if (shutDown_) return;
  const auto now = AdWorker::Clock::now();
  if (mainThread_) {
    // The due time counts from the last step, not from the wall clock: with `lastStep_` at 10.0
    // and a latency of 0.5, the result is raised by the first step at 10.5 or later, however fast
    // the worker was.
    const AdEventQueue::Ticket ticket = queue_.Reserve(lastStep_ + latency);
    worker_.Post(now, [this, ticket, work = std::move(work)] { queue_.Fill(ticket, work()); });
    return;
  }
  // The clock counts in whole ticks, so the fractional seconds need an explicit cast.
  const auto wait = std::chrono::duration_cast<AdWorker::Clock::duration>(std::chrono::duration<double>(latency));
  worker_.Post(now + wait, [work = std::move(work)] {
    if (const AdEventQueue::Raise raise = work()) raise();
  });
}

void StandInAdCore::Emit(AdEventQueue::Raise raise) {
  if (shutDown_) return;
  if (mainThread_) {
    // Due at once: an event emitted during a step's presenter update or banner sync is raised
    // before that step ends.
    queue_.Push(lastStep_, std::move(raise));
  } else {
    worker_.Post(AdWorker::Clock::now(), std::move(raise));
  }
}

void StandInAdCore::Step(double realNow) {
  if (shutDown_) {
    LetGoOfScreen();
    return;
  }
  // Set before the presenter runs, so whatever it emits or requests is timed from this step.
  lastStep_ = realNow;
  if (presenter_) presenter_->Update(realNow);
  queue_.RaiseDue(realNow);
  SyncBanners();
  // A banner drawn just now records its impression in this same step.
  queue_.RaiseDue(realNow);
}

void StandInAdCore::Shutdown() {
  // Set first, so that a handler still running while the worker stops cannot queue more work.
  shutDown_ = true;
  // The overlays are the engine's widgets, so only the main thread takes them down; a handler
  // on the worker leaves them to the next ad step or the next shutdown. The worker never
  // touches them, so they can go before it stops.
  if (!worker_.isWorkerThread()) LetGoOfScreen();
  worker_.Stop();
  queue_.Close();
}

void StandInAdCore::LetGoOfScreen() {
  // The screen's overlays belong to the engine that is going; nothing is drawn any more.
  presenter_.reset();
  banners_.clear();
}

StandInRequest StandInAdCore::NoteRequest(AdFormat format, const std::string& adUnitId) {
  // Picked before `recordMutex_` is taken, so the picker's lock and this one are never held
  // together.
  const AdOutcome outcome = outcomes_.Next(format);
  std::lock_guard lock(recordMutex_);
  // The size before the push is the request's number, so numbering starts at 0 and matches the
  // position in `requests_`.
  StandInRequest request{format, adUnitId, outcome, requests_.size()};
  requests_.push_back(request);
  return request;
}

std::vector<StandInRequest> StandInAdCore::requests() const {
  std::lock_guard lock(recordMutex_);
  return requests_;
}

ResponseInfo StandInAdCore::ResponseFor(std::uint64_t number) {
  static const std::array<const char*, 3> kAdapters = {"StandInAdapter", "StandInMediationPebble",
                                                       "StandInMediationLantern"};
  // Number 4 gives "standin-response-5" and the adapter at index 1.
  return {"standin-response-" + std::to_string(number + 1), kAdapters[number % kAdapters.size()]};
}

void StandInAdCore::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
  if (shutDown_) return;
  presenter_ = std::move(presenter);
  if (presenter_) presenter_->SetViewer(settings_.viewer);
  // The new screen has drawn nothing yet.
  for (BannerEntry& entry : banners_) entry.drawn = false;
  SyncBanners();
}

std::optional<AdError> StandInAdCore::WhyScreenUnavailable() const {
  if (shutDown_ || !presenter_) return AdErrors::NoScreen();
  if (presenter_->IsCoveringScreen()) return AdErrors::ScreenCovered();
  return std::nullopt;
}

std::optional<AdError> StandInAdCore::ShowFullScreen(FullScreenShow show) {
  if (auto why = WhyScreenUnavailable()) return why;
  // The check above guarantees a presenter here; its own refusal is reported as a covered screen
  // too.
  if (!presenter_->ShowFullScreen(std::move(show))) return AdErrors::ScreenCovered();
  return std::nullopt;
}

int StandInAdCore::AddBanner(std::weak_ptr<StandInBannerView> banner) {
  const int id = nextBannerId_++;
  // Only a weak reference is kept, so the list does not keep a view alive; an expired one is
  // removed at the next sync. After shutdown an id is still returned, but nothing is registered.
  if (!shutDown_) banners_.push_back({id, std::move(banner)});
  return id;
}

void StandInAdCore::SyncBanners() {
  if (shutDown_) return;
  for (auto entry = banners_.begin(); entry != banners_.end();) {
    const std::shared_ptr<StandInBannerView> banner = entry->banner.lock();
    StandInBannerView::Drawing drawing;
    // Starts as destroyed, so a view that has expired takes the same removal path as one destroyed
    // explicitly.
    drawing.destroyed = true;
    if (banner) drawing = banner->drawing();
    if (drawing.destroyed) {
      if (entry->drawn && presenter_) presenter_->RemoveBanner(entry->id);
      entry = banners_.erase(entry);
      continue;
    }
    if (!presenter_ || !drawing.wanted) {
      if (entry->drawn && presenter_) presenter_->HideBanner(entry->id);
      entry->drawn = false;
      ++entry;
      continue;
    }
    // A new position alone redraws the banner; only a new load also reports it as drawn. Moving
    // load 1 from top to bottom calls `ShowBanner` again without `RaiseDrawn`, while load 2 then
    // triggers both.
    if (!entry->drawn || entry->drawnAt != drawing.position || entry->drawnLoad != drawing.loadNumber) {
      // Captured weakly, so the presenter's click callback does not keep the view alive, and a
      // press after it has gone does nothing.
      std::weak_ptr<StandInBannerView> pressed = banner;
      presenter_->ShowBanner(entry->id, drawing.size, drawing.position, drawing.creative, [pressed] {
        if (auto live = pressed.lock()) live->RaiseClicked();
      });
      entry->drawn = true;
      entry->drawnAt = drawing.position;
      if (entry->drawnLoad != drawing.loadNumber) {
        entry->drawnLoad = drawing.loadNumber;
        banner->RaiseDrawn(drawing.loadNumber);
      }
    }
    ++entry;
  }
}

void StandInAdCore::NoteState(AdFormat format, const std::string& adUnitId, std::string state) {
  std::lock_guard lock(recordMutex_);
  // Keeps just the latest state for each format and ad unit.
  fullScreenStates_[{format, adUnitId}] = std::move(state);
}

std::vector<std::string> StandInAdCore::InspectorLines() const {
  std::vector<std::string> lines;
  for (const BannerEntry& entry : banners_) {
    if (auto banner = entry.banner.lock()) lines.push_back(banner->InspectorLine());
  }
  // Taken only after the banner lines are built, so no view is called with the record lock held.
  std::lock_guard lock(recordMutex_);
  for (const auto& [key, state] : fullScreenStates_) {
    lines.push_back(std::string(FormatName(key.first)) + " " + key.second + ": " + state);
  }
  if (lines.empty()) lines.push_back("No ads requested yet.");
  return lines;
}

}  // namespace platform
