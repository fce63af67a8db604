#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/ads/InterstitialAd.h"

/// The interstitial slot: holds at most one loaded interstitial. `ShowAd` shows it and runs
/// the callback once the player closes it; with none ready it only logs. After each close
/// the next one is requested; a failed load or a failure to open leaves the slot empty.
class InterstitialAdController : public platform::Component {
 public:
  /// Replaced by the coordinator's production unit when it runs with production ads.
  std::string _adUnitId = "standin-test/interstitial";

 private:
  std::shared_ptr<platform::InterstitialAd> _interstitialAd;

 public:
  /// Run when the player closes an interstitial: the last showing's callback, never cleared.
  std::function<void()> handleInterstialClosed;

  /// Drops any held interstitial and requests a new one.
  void LoadAd();
  /// Shows the held interstitial and keeps `onClosed` for its close; logs an error and does
  /// nothing else when none can be shown.
  void ShowAd(std::function<void()> onClosed);
  /// An interstitial is held and can be shown now.
  bool IsInterLoaded() const;
  void DestroyAd();
  void LogResponseInfo();
  void RegisterEventHandlers(const std::shared_ptr<platform::InterstitialAd>& ad);

 protected:
  void OnDestroy() override;
};
