#pragma once

#include <string>

#include "ads/BannerPosition.h"
#include "platform/Component.h"

/// The standard banner slot (320 x 50). Its banner loads hidden and shows only where a
/// screen asks for it.
class BannerViewController : public platform::Component {
 public:
  std::string _adUnitId = "ca-app-pub-3940256099942544/6300978111";

  virtual void LoadAd();
  /// Moves the banner to `position` and shows it; nothing without a banner.
  virtual void ShowAd(BannerPosition position);
  virtual void HideAd();
  virtual void DestroyAd();

  bool IsShown() const { return shown_; }
  BannerPosition position() const { return position_; }

 protected:
  bool hasBanner_ = false;
  bool shown_ = false;
  BannerPosition position_ = BannerPosition::Top;
};
