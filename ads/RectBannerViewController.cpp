/*
 * Keeps one rectangle banner for the slot, made by the first `LoadAd` and reused by later ones.
 * Its place is set at creation, so `ShowAd` takes no position and only makes it visible. Until the
 * banner exists, and again after `DestroyAd`, showing, hiding and logging return without effect.
 */
#include "ads/RectBannerViewController.h"

#include "ads/BannerEventLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"

using platform::Log;

void RectBannerViewController::CreateBannerView() {
  Log::Info("Creating banner view.");
  // Without this, a repeated call would replace the pointer while the old banner had not been
  // destroyed.
  if (_rectBannerView) DestroyAd();
  _rectBannerView =
      engine().ads().CreateBannerView(_adUnitId, platform::AdSize::MediumRectangle(), platform::AdPosition::BottomLeft);
  ListenToAdEvents();
  Log::Info("Banner view created.");
}

void RectBannerViewController::LoadAd() {
  if (!_rectBannerView) CreateBannerView();
  const platform::AdRequest request;
  Log::Info("Loading banner ad.");
  _rectBannerView->LoadAd(request);
  // Keeps the banner off screen after the request, until `ShowAd` is called.
  _rectBannerView->Hide();
}

void RectBannerViewController::ShowAd() {
  if (!_rectBannerView) return;
  Log::Info("Showing banner view.");
  _rectBannerView->Show();
}

void RectBannerViewController::HideAd() {
  if (!_rectBannerView) return;
  Log::Info("Hiding banner view.");
  _rectBannerView->Hide();
}

void RectBannerViewController::DestroyAd() {
  if (!_rectBannerView) return;
  Log::Info("Destroying banner view.");
  _rectBannerView->Destroy();
  // Clearing the pointer lets a later `LoadAd` create a new banner.
  _rectBannerView.reset();
}

void RectBannerViewController::LogResponseInfo() {
  if (!_rectBannerView) return;
  if (auto info = _rectBannerView->GetResponseInfo()) Log::Info(info->ToString());
}

void RectBannerViewController::ListenToAdEvents() {
  if (_rectBannerView) _rectBannerView->SetEvents(BannerEventLog(this, _rectBannerView));
}

void RectBannerViewController::OnDestroy() { DestroyAd(); }
