#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

/// The interstitial slot. `ShowAd` shows a loaded interstitial and runs the callback once
/// the player closes it; with none ready it only logs.
class InterstitialAdController : public platform::Component {
 public:
  std::string _adUnitId = "ca-app-pub-3940256099942544/1033173712";
  /// Run when the player closes an interstitial; the last showing's callback, never cleared.
  std::function<void()> handleInterstialClosed;

  virtual void LoadAd();
  virtual void ShowAd(std::function<void()> onClosed);
  /// An interstitial is held and can be shown now.
  virtual bool IsInterLoaded() const;
  virtual void DestroyAd();
};
