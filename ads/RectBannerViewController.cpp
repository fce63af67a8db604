#include "ads/RectBannerViewController.h"

// Without an ad network behind the slot nothing ever loads, so a show request only logs.

void RectBannerViewController::LoadAd() {}

void RectBannerViewController::ShowAd() {
  if (hasBanner_) shown_ = true;
}

void RectBannerViewController::HideAd() { shown_ = false; }

void RectBannerViewController::DestroyAd() {
  hasBanner_ = false;
  shown_ = false;
}
