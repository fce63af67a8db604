#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/ads/BannerView.h"

/// The rectangle banner slot (300 x 250), fixed at the bottom left. Like the standard
/// banner it loads hidden and is shown and hidden where it stands.
class RectBannerViewController : public platform::Component {
 public:
  /// Replaced by the coordinator's production unit when it runs with production ads.
  std::string _adUnitId = "standin-test/banner";

  void CreateBannerView();
  void LoadAd();
  /// Shows the banner where it is; nothing without a banner.
  void ShowAd();
  void HideAd();
  void DestroyAd();
  void LogResponseInfo();
  void ListenToAdEvents();

  const platform::BannerView* bannerView() const { return _rectBannerView.get(); }

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<platform::BannerView> _rectBannerView;
};
