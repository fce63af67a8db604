#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/standin/AdEventQueue.h"
#include "platform/ads/standin/AdOutcomePicker.h"
#include "platform/ads/standin/AdWorker.h"
#include "platform/ads/standin/StandInRequest.h"

namespace platform {

class StandInBannerView;

/// What the stand-in network's parts share: the worker, the event queue, the screen, the
/// outcomes and the record of requests. Kept alive by every ad it served, so a call on an ad
/// that outlives the network is ignored safely.
///
/// Results and events go one of two ways: raised on the worker (after the latency in wall
/// time) or, once main-thread delivery is on, queued to be raised in the frame's ad step
/// (after the latency in the engine's real time). The presenter is only ever called on the
/// main thread.
class StandInAdCore : public std::enable_shared_from_this<StandInAdCore> {
 public:
  explicit StandInAdCore(AdNetworkSettings settings);
  StandInAdCore(const StandInAdCore&) = delete;
  StandInAdCore& operator=(const StandInAdCore&) = delete;
  ~StandInAdCore();

  const AdNetworkSettings& settings() const { return settings_; }
  AdOutcomePicker& outcomes() { return outcomes_; }

  // Delivery.
  void SetDeliverOnMainThread(bool onMainThread) { mainThread_ = onMainThread; }
  bool deliversOnMainThread() const { return mainThread_; }
  /// A request answered after `latency` seconds: `work` runs on the worker and returns what
  /// to raise.
  void Request(double latency, std::function<AdEventQueue::Raise()> work);
  /// An event raised at once (on the worker, or in this frame's ad step).
  void Emit(AdEventQueue::Raise raise);
  /// The frame's ad step (main thread).
  void Step(double realNow);
  /// Stops the worker, drops every event and lets go of the screen. Calls are ignored after.
  /// From a handler on the worker it only stops: the screen goes in the next ad step, and the
  /// thread is joined by the next shutdown on the main thread (the network's destructor).
  void Shutdown();
  bool isShutDown() const { return shutDown_; }
  bool workerStarted() const { return worker_.started(); }
  bool isWorkerThread() const { return worker_.isWorkerThread(); }

  // Requests.
  /// Decides a request's outcome and writes it in the request log; its number comes back.
  StandInRequest NoteRequest(AdFormat format, const std::string& adUnitId);
  std::vector<StandInRequest> requests() const;
  /// What the network says about served ad `number`.
  static ResponseInfo ResponseFor(std::uint64_t number);

  // The screen (main thread).
  void SetPresenter(std::unique_ptr<AdPresenter> presenter);
  AdPresenter* presenter() { return presenter_.get(); }
  bool hasPresenter() const { return presenter_ != nullptr; }
  bool IsCoveringScreen() const { return presenter_ && presenter_->IsCoveringScreen(); }
  /// Puts a full-screen ad up, or says why it could not.
  std::optional<AdError> ShowFullScreen(FullScreenShow show);
  /// Why nothing more can cover the screen now, if so.
  std::optional<AdError> WhyScreenUnavailable() const;

  // Banners (main thread).
  int AddBanner(std::weak_ptr<StandInBannerView> banner);
  /// Draws, moves, hides or removes each banner to match what it was asked.
  void SyncBanners();

  // The inspector.
  /// The state a full-screen unit is in ("loading", "loaded", ...).
  void NoteState(AdFormat format, const std::string& adUnitId, std::string state);
  std::vector<std::string> InspectorLines() const;

 private:
  /// Main thread only.
  void LetGoOfScreen();

  struct BannerEntry {
    int id = 0;
    std::weak_ptr<StandInBannerView> banner;
    bool drawn = false;
    AdPosition drawnAt = AdPosition::Top;
    std::uint64_t drawnLoad = 0;
  };

  AdNetworkSettings settings_;
  AdOutcomePicker outcomes_;
  AdWorker worker_;
  AdEventQueue queue_;
  std::atomic<bool> mainThread_{false};
  std::atomic<bool> shutDown_{false};
  std::atomic<double> lastStep_{0};
  std::unique_ptr<AdPresenter> presenter_;
  std::vector<BannerEntry> banners_;
  int nextBannerId_ = 1;

  mutable std::mutex recordMutex_;
  std::vector<StandInRequest> requests_;
  std::map<std::pair<AdFormat, std::string>, std::string> fullScreenStates_;
};

}  // namespace platform
