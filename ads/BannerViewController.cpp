#include "ads/BannerViewController.h"

// Without an ad network behind the slot nothing ever loads, so a show request only logs.

void BannerViewController::LoadAd() {}

void BannerViewController::ShowAd(BannerPosition position) {
  position_ = position;
  if (hasBanner_) shown_ = true;
}

void BannerViewController::HideAd() { shown_ = false; }

void BannerViewController::DestroyAd() {
  hasBanner_ = false;
  shown_ = false;
}
