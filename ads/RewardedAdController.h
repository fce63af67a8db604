#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/ads/RewardedAd.h"

/// The rewarded video slot: holds at most one loaded video. `ShowAd` shows it and runs the
/// callback once the reward is earned (at most once for that showing); with none ready it
/// only logs and the callback never runs. After each close the next video is requested.
class RewardedAdController : public platform::Component {
 public:
  /// Replaced by the coordinator's production unit when it runs with production ads.
  std::string _adUnitId = "standin-test/rewarded";

  /// Drops any held video and requests a new one.
  void LoadAd();
  /// Shows the held video with a reward handler bound to this one showing; logs an error
  /// and does nothing else when none can be shown.
  void ShowAd(std::function<void()> rewardGrantedCallBack);
  /// A video is held and can be shown now.
  bool IsRewardedLoaded() const;
  void DestroyAd();
  void LogResponseInfo();
  void RegisterEventHandlers(const std::shared_ptr<platform::RewardedAd>& ad);

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<platform::RewardedAd> _rewardedAd;
};
