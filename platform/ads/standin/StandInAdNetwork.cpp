/*
 * Passes ad loads, initialization and the inspector to one shared core, which owns the worker, the
 * event queue, the screen and the request log. A full-screen load fixes its outcome and latency in
 * the calling thread; the worker then builds the result and returns a function that raises it, on
 * the worker or in `DeliverQueuedEvents`. After `Shutdown`, new loads, initialization and
 * inspector calls return without calling their handler. Ads, banners and the consent service share
 * the core, so it can outlive the network.
 */
#include "platform/ads/standin/StandInAdNetwork.h"

#include <array>

#include "platform/ads/standin/AdErrors.h"
#include "platform/ads/standin/StandInAdCore.h"
#include "platform/ads/standin/StandInBannerView.h"
#include "platform/ads/standin/StandInConsentInformation.h"
#include "platform/ads/standin/StandInFullScreenAd.h"
#include "platform/ads/standin/StandInInterstitialAd.h"
#include "platform/ads/standin/StandInRewardedAd.h"

namespace platform {
namespace {

// One adapter is deliberately not ready, so a successful initialization still makes callers look
// at adapters one by one.
InitializationStatus StandInAdapters() {
  InitializationStatus status;
  status.adapters["StandInAdapter"] = {AdapterState::Ready, "The stand-in network's own ads", 12};
  status.adapters["StandInMediationPebble"] = {AdapterState::Ready, "Made-up mediation partner", 31};
  status.adapters["StandInMediationLantern"] = {AdapterState::NotReady, "Made-up mediation partner, timed out", 0};
  return status;
}

/// Loads an interstitial or a video: the worker builds the ad, the raise hands it over.
template <class Ad>
void LoadFullScreen(const std::shared_ptr<StandInAdCore>& core, AdFormat format, FullScreenShow::Kind kind,
                    const std::string& adUnitId,
                    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> onLoaded) {
  if (core->isShutDown()) return;
  // Outcome and latency are drawn before the work is handed over, so they follow call order and
  // not thread timing. If a run's first two requests are an interstitial and a video, they are
  // numbers 0 and 1, whichever result arrives first.
  const StandInRequest request = core->NoteRequest(format, adUnitId);
  const double latency = core->outcomes().NextLatency();
  core->NoteState(format, adUnitId, "loading");
  // The core owns the worker and the queue that hold these functions; capturing a shared pointer
  // would make the core keep itself alive through its own pending work.
  StandInAdCore* raw = core.get();
  core->Request(latency, [raw, format, kind, request, onLoaded = std::move(onLoaded)]() -> AdEventQueue::Raise {
    // Only these two outcomes fail the load. With any other, an ad is delivered and carries the
    // outcome along for its showing.
    if (request.outcome == AdOutcome::NoFill || request.outcome == AdOutcome::LoadError) {
      const AdError error = request.outcome == AdOutcome::NoFill ? AdErrors::NoFill() : AdErrors::NetworkError();
      // The state changes inside the raise, so the inspector reads "loading" until the moment the
      // handler is told.
      return [raw, format, request, onLoaded, error] {
        raw->NoteState(format, request.adUnitId, "failed: " + error.ToString());
        if (onLoaded) onLoaded(nullptr, error);
      };
    }
    // The ad takes a shared hold on the core, so it stays usable after the network is gone.
    auto ad = std::make_shared<Ad>(std::make_shared<StandInFullScreenAd>(
        raw->shared_from_this(), kind, request.adUnitId, request.outcome, request.number));
    return [raw, format, request, onLoaded, ad] {
      raw->NoteState(format, request.adUnitId, "loaded");
      if (onLoaded) onLoaded(ad, std::nullopt);
    };
  });
}

}  // namespace

StandInAdNetwork::StandInAdNetwork(AdNetworkSettings settings)
    : core_(std::make_shared<StandInAdCore>(std::move(settings))),
      consent_(std::make_shared<StandInConsentInformation>(core_)) {}

// Releasing `core_` may not destroy it while ads or banners still hold it, so the shutdown has to
// be explicit.
StandInAdNetwork::~StandInAdNetwork() { Shutdown(); }

void StandInAdNetwork::SetDeliverEventsOnMainThread(bool onMainThread) { core_->SetDeliverOnMainThread(onMainThread); }
bool StandInAdNetwork::deliversEventsOnMainThread() const { return core_->deliversOnMainThread(); }
// There is no iOS here: the option is kept and has no effect.
void StandInAdNetwork::SetPauseAppWhileFullScreenOnIos(bool pause) { pauseOnIos_ = pause; }
void StandInAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  configuration_ = configuration;
}

// A failed initialization reaches `onDone` as an empty status, not as an error.
void StandInAdNetwork::Initialize(std::function<void(std::optional<InitializationStatus>)> onDone) {
  if (core_->isShutDown()) return;
  const bool fails = core_->outcomes().NextInitFails();
  const double latency = core_->outcomes().NextLatency();
  core_->Request(latency, [fails, onDone = std::move(onDone)]() -> AdEventQueue::Raise {
    std::optional<InitializationStatus> status;
    if (!fails) status = StandInAdapters();
    return [status, onDone] {
      if (onDone) onDone(status);
    };
  });
}

std::shared_ptr<BannerView> StandInAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                               AdPosition position) {
  auto banner = std::make_shared<StandInBannerView>(core_, adUnitId, size, position);
  // The banner must already be shared before it can be registered, so its id comes in a second
  // step. The core keeps only a weak reference: the caller's pointer keeps the banner alive.
  banner->SetId(core_->AddBanner(banner));
  return banner;
}

void StandInAdNetwork::LoadInterstitial(
    const std::string& adUnitId, const AdRequest&,
    std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> onLoaded) {
  LoadFullScreen<StandInInterstitialAd>(
      core_, AdFormat::Interstitial, FullScreenShow::Kind::Interstitial, adUnitId,
      [onLoaded = std::move(onLoaded)](std::shared_ptr<StandInInterstitialAd> ad, std::optional<AdError> error) {
        // The wrapper itself is never empty, so the check in `LoadFullScreen` passes and the
        // caller's handler needs its own.
        if (onLoaded) onLoaded(std::move(ad), std::move(error));
      });
}

void StandInAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&,
                                    std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> onLoaded) {
  LoadFullScreen<StandInRewardedAd>(
      core_, AdFormat::Rewarded, FullScreenShow::Kind::Rewarded, adUnitId,
      [onLoaded = std::move(onLoaded)](std::shared_ptr<StandInRewardedAd> ad, std::optional<AdError> error) {
        if (onLoaded) onLoaded(std::move(ad), std::move(error));
      });
}

ConsentInformation& StandInAdNetwork::consentInformation() { return *consent_; }

void StandInAdNetwork::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) {
  if (core_->isShutDown()) return;
  std::optional<AdError> refused = core_->WhyScreenUnavailable();
  if (!refused) {
    StandInAdCore* raw = core_.get();
    const bool shown = core_->presenter()->ShowInspector(core_->InspectorLines(), [raw, onClosed] {
      // Closing goes through `Emit`, so `onClosed` arrives by the same route as other events.
      raw->Emit([onClosed] {
        if (onClosed) onClosed(std::nullopt);
      });
    });
    if (shown) return;
    // The presenter can still refuse after the check above; that is reported as a covered screen.
    refused = AdErrors::ScreenCovered();
  }
  core_->Emit([onClosed, error = *refused] {
    if (onClosed) onClosed(error);
  });
}

void StandInAdNetwork::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
  core_->SetPresenter(std::move(presenter));
}
bool StandInAdNetwork::hasPresenter() const { return core_->hasPresenter(); }
bool StandInAdNetwork::isCoveringScreen() const { return core_->IsCoveringScreen(); }
void StandInAdNetwork::DeliverQueuedEvents(double realNow) { core_->Step(realNow); }
void StandInAdNetwork::Shutdown() { core_->Shutdown(); }

// Must come before the load it is meant to decide, since the outcome is fixed during the load
// call.
void StandInAdNetwork::Script(AdFormat format, AdOutcome outcome) { core_->outcomes().Script(format, outcome); }
std::vector<StandInRequest> StandInAdNetwork::requests() const { return core_->requests(); }
bool StandInAdNetwork::workerStarted() const { return core_->workerStarted(); }
const AdNetworkSettings& StandInAdNetwork::settings() const { return core_->settings(); }

}  // namespace platform
