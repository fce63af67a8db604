#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerView.h"

/// The standard banner slot (320 x 50), created at the top. Its banner loads hidden and
/// shows only where a screen asks for it (the top in the menu, the top right in play).
/// Loaded once at start-up; the network refreshes what it shows by itself.
class BannerViewController : public platform::Component {
 public:
  /// Replaced by the coordinator's production unit when it runs with production ads.
  std::string _adUnitId = "standin-test/banner";

  void CreateBannerView();
  /// Loads an ad into the banner (creating it first if need be) and keeps it hidden.
  void LoadAd();
  /// Moves the banner to `position` and shows it; nothing without a banner.
  void ShowAd(platform::AdPosition position);
  void HideAd();
  void DestroyAd();
  void LogResponseInfo();
  void ListenToAdEvents();

  /// The banner the slot holds (null before the first load and after `DestroyAd`).
  const platform::BannerView* bannerView() const { return _bannerView.get(); }

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<platform::BannerView> _bannerView;
};
