#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

/// The rewarded video slot. `ShowAd` shows a loaded video and runs the callback once the
/// reward is earned; with none ready it only logs and the callback never runs.
class RewardedAdController : public platform::Component {
 public:
  std::string _adUnitId = "ca-app-pub-3940256099942544/5224354917";

  virtual void LoadAd();
  virtual void ShowAd(std::function<void()> rewardGrantedCallBack);
  virtual void DestroyAd();
};
