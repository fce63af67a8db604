/*
 * Takes one standard banner through creation, loading, showing, hiding and destruction. `LoadAd`
 * makes the banner on first use and later calls reuse it; until then showing, hiding and logging
 * do nothing. Removing the component destroys the banner.
 */
#include "ads/BannerViewController.h"

#include "ads/BannerEventLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"

using platform::Log;

void BannerViewController::CreateBannerView() {
  Log::Info("Creating banner view.");
  // The slot holds one banner, so an old one is destroyed before its pointer is overwritten.
  if (_bannerView) DestroyAd();
  _bannerView = engine().ads().CreateBannerView(_adUnitId, platform::AdSize::Banner(), platform::AdPosition::Top);
  // The handlers go on before `LoadAd` sends a request, so the first result is logged too.
  ListenToAdEvents();
  Log::Info("Banner view created.");
}

void BannerViewController::LoadAd() {
  if (!_bannerView) CreateBannerView();
  const platform::AdRequest request;
  Log::Info("Loading banner ad.");
  _bannerView->LoadAd(request);
  // Hidden right after the request, so the banner stays off screen until `ShowAd`.
  _bannerView->Hide();
}

void BannerViewController::ShowAd(platform::AdPosition position) {
  if (!_bannerView) return;
  _bannerView->SetPosition(position);
  Log::Info("Showing banner view.");
  _bannerView->Show();
}

void BannerViewController::HideAd() {
  if (!_bannerView) return;
  Log::Info("Hiding banner view.");
  _bannerView->Hide();
}

void BannerViewController::DestroyAd() {
  if (!_bannerView) return;
  Log::Info("Destroying banner view.");
  _bannerView->Destroy();
  // With the pointer null, a second call, such as the one from `OnDestroy`, returns at once.
  _bannerView.reset();
}

void BannerViewController::LogResponseInfo() {
  if (!_bannerView) return;
  if (auto info = _bannerView->GetResponseInfo()) Log::Info(info->ToString());
}

void BannerViewController::ListenToAdEvents() {
  if (_bannerView) _bannerView->SetEvents(BannerEventLog(this, _bannerView));
}

void BannerViewController::OnDestroy() { DestroyAd(); }
