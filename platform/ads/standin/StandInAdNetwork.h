#pragma once

#include <memory>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdOutcome.h"
#include "platform/ads/standin/StandInRequest.h"

namespace platform {

class StandInAdCore;
class StandInConsentInformation;

/// The game's own ad network, standing in for a real one on the desktop and in tests: made-up
/// units and advertisers, plain generated creatives, and outcomes from its settings (or a
/// script) drawn in request order, so a headless run gives the same ads every time.
///
/// Its worker thread starts with the first call that needs it. Results come after
/// `latencySeconds`: in wall time on the worker until main-thread delivery is on, then in the
/// engine's real time, raised by `DeliverQueuedEvents`.
class StandInAdNetwork : public AdNetwork {
 public:
  explicit StandInAdNetwork(AdNetworkSettings settings = AdNetworkSettings());
  ~StandInAdNetwork() override;

  void SetDeliverEventsOnMainThread(bool onMainThread) override;
  bool deliversEventsOnMainThread() const override;
  void SetPauseAppWhileFullScreenOnIos(bool pause) override;
  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  void Initialize(std::function<void(std::optional<InitializationStatus>)> onDone) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> onLoaded) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                    std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)> onLoaded) override;
  ConsentInformation& consentInformation() override;
  void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) override;
  void SetPresenter(std::unique_ptr<AdPresenter> presenter) override;
  bool hasPresenter() const override;
  bool isCoveringScreen() const override;
  void DeliverQueuedEvents(double realNow) override;
  void Shutdown() override;

  /// Decides the next request of `format` (before the odds), in the order scripted; a
  /// scripted run or a test sets up what its ads will do.
  void Script(AdFormat format, AdOutcome outcome);
  /// Every ad request so far, in order, with its outcome.
  std::vector<StandInRequest> requests() const;
  /// What the last `SetRequestConfiguration` gave.
  const RequestConfiguration& requestConfiguration() const { return configuration_; }
  bool pausesAppWhileFullScreenOnIos() const { return pauseOnIos_; }
  /// The worker thread has started (the first call that needs it starts it).
  bool workerStarted() const;
  const AdNetworkSettings& settings() const;

 private:
  std::shared_ptr<StandInAdCore> core_;
  std::shared_ptr<StandInConsentInformation> consent_;
  RequestConfiguration configuration_;
  bool pauseOnIos_ = false;
};

}  // namespace platform
