#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace platform {

/// The ad network the game's ad code talks to: initialisation, banners, interstitials,
/// rewarded videos, the consent service and the ad inspector.
///
/// Calls come from the main thread. The network works on a thread of its own, and its
/// results and events (load results, opened, closed, reward, consent results) are raised
/// there, until `SetDeliverEventsOnMainThread(true)`: from then on they are queued and
/// raised by `DeliverQueuedEvents`, which the engine calls once a frame. What is drawn
/// (banners, full-screen ads, forms) goes through the presenter on the main thread always.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Options, set before anything loads.
  virtual void SetDeliverEventsOnMainThread(bool onMainThread) = 0;
  virtual bool deliversEventsOnMainThread() const = 0;
  /// Pauses the app while a full-screen ad shows, on iOS; accepted and ignored elsewhere.
  virtual void SetPauseAppWhileFullScreenOnIos(bool pause) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;

  /// Starts the network; `onDone` gets the adapters' status, or none when it failed.
  virtual void Initialize(std::function<void(std::optional<InitializationStatus>)> onDone) = 0;

  /// A new banner, hidden until shown.
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  /// `onLoaded` gets the ad, or none and an error.
  virtual void LoadInterstitial(
      const std::string& adUnitId, const AdRequest& request,
      std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> onLoaded) = 0;
  virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                            std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> onLoaded) = 0;

  virtual ConsentInformation& consentInformation() = 0;

  /// Opens the inspector overlay; `onClosed` gets an error when it could not open.
  virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) = 0;

  // The engine's side.
  /// Where the overlays go; the engine gives one (its widgets) when the network has none.
  virtual void SetPresenter(std::unique_ptr<AdPresenter> presenter) = 0;
  virtual bool hasPresenter() const = 0;
  /// A full-screen ad, the consent form or the inspector covers the game's screen.
  virtual bool isCoveringScreen() const = 0;
  /// The frame's ad step: the presenter's work, then the events due by `realNow` (the
  /// engine's real time, seconds), in the order they happened.
  virtual void DeliverQueuedEvents(double realNow) = 0;
  /// Stops the worker thread; nothing is raised afterwards. The engine calls it before its
  /// objects go.
  virtual void Shutdown() = 0;
};

}  // namespace platform
