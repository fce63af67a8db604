#pragma once

#include <string>

#include "platform/Component.h"

/// The rectangle banner slot (300 x 250), fixed at the bottom left.
class RectBannerViewController : public platform::Component {
 public:
  std::string _adUnitId = "ca-app-pub-3940256099942544/6300978111";

  virtual void LoadAd();
  virtual void ShowAd();
  virtual void HideAd();
  virtual void DestroyAd();

  bool IsShown() const { return shown_; }

 protected:
  bool hasBanner_ = false;
  bool shown_ = false;
};
