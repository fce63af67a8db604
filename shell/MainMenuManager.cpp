/*
 * Switches the menu's screens by toggling their canvases' active flags, and trades the standard
 * banner for the rectangle one while the quit or settings panel is up. The way to the level grid
 * may pass through an ad: ShowLevelCanvas raises an overlay, ShowDelayedInterstitial asks for the
 * ad, and then the ad's callback and a timeout both lead to ShowLevelCanvasAfterAD, which returns
 * early if the grid is already shown. The ad coordinator and the canvases may be null, so they are
 * tested before use.
 */
#include "shell/MainMenuManager.h"

#include "ads/GoogleAdMobController.h"
#include "ads/InterstitialAdController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/device/DeviceServices.h"
#include "shell/StoreListing.h"

platform::Ref<MainMenuManager> MainMenuManager::instance;

namespace {

/// Every entry into the menu makes the first visit to the grid show a loaded interstitial.
constexpr int kActivityCounterAtStart = 3;

void SetShown(platform::GameObject* canvas, bool shown) {
  if (canvas) canvas->SetActive(shown);
}

bool Shown(const platform::GameObject* canvas) { return canvas && canvas->activeSelf(); }

GoogleAdMobController* Ads() { return GoogleAdMobController::Instance.get(); }

void OpenLink(platform::Engine& engine, const std::string& url) {
  if (!engine.device().OpenURL(url)) platform::Log::Warning("[Menu] the link was not opened: " + url);
}

}  // namespace

void MainMenuManager::Start() {
  instance = this;
  if (GoogleAdMobController* ads = Ads()) {
    ads->activityCounter = kActivityCounterAtStart;
    ads->HideRectBannerAd();
    ads->ShowAdmobBanner();
  }
}

void MainMenuManager::ShowGarage(bool _show) {
  SetShown(garageCanvas, _show);
  SetShown(mainMenuCanvas, !_show);
}

// Leaves the main menu's canvas alone: the garage is the screen before this one, so the two simply
// trade places.
void MainMenuManager::ShowModeSelection(bool _show) {
  SetShown(garageCanvas, !_show);
  SetShown(modeSelectionCanvas, _show);
}

void MainMenuManager::ShowLevelCanvas() {
  GoogleAdMobController* ads = Ads();
  if (!ads || !ads->CanShowInerAdActivityCounter()) {
    ShowLevelCanvasAfterAD();
    return;
  }
  SetShown(adLoadingCanvas, true);
  Invoke(&MainMenuManager::ShowDelayedInterstitial, "ShowDelayedInterstitial", 0.5);
}

void MainMenuManager::ShowDelayedInterstitial() {
  GoogleAdMobController* ads = Ads();
  // Reset before the slot is examined, so the count starts over even when no ad is loaded and the
  // grid opens without one.
  if (ads) ads->activityCounter = 0;
  InterstitialAdController* slot = ads ? ads->interstitialAdController.get() : nullptr;
  if (!slot || !slot->IsInterLoaded()) {
    ShowLevelCanvasAfterAD();
    return;
  }
  // The callback runs later, when this menu may be gone, so it tests a Ref instead of using
  // `this`.
  platform::Ref<MainMenuManager> self(this);
  slot->ShowAd([self] {
    if (self) self->ShowLevelCanvasAfterAD();
  });
  // An earlier wait left running would find this newer request's overlay and open the grid too
  // soon.
  if (adTimeout_) StopRoutine(adTimeout_);
  adTimeout_ = StartRoutine(OpenGridIfTheAdNeverCame());
}

platform::Routine MainMenuManager::OpenGridIfTheAdNeverCame() {
  co_await platform::WaitForSecondsRealtime{adOpenTimeout};
  // The close hides the overlay; while it is still up no ad has closed. If the ad is in
  // fact still on the screen, it covers the grid, and its close then changes nothing.
  if (Shown(adLoadingCanvas)) {
    platform::Log::Info("[Menu] the interstitial did not come up; opening the level grid");
    ShowLevelCanvasAfterAD();
  }
}

void MainMenuManager::ShowLevelCanvasAfterAD() {
  if (Shown(levelCanvas)) return;
  SetShown(adLoadingCanvas, false);
  SetShown(levelCanvas, true);
  SetShown(garageCanvas, false);
}

void MainMenuManager::HideLevelCanvas() {
  // The mode selection was not hidden when the grid opened, so the garage comes back beneath it.
  SetShown(garageCanvas, true);
  SetShown(levelCanvas, false);
}

void MainMenuManager::QuitGame() {
  SetShown(quiteCanvas, true);
  GoogleAdMobController* ads = Ads();
  if (ads) ads->HideAdmobBanner();
  if (ads) ads->ShowRectBannerAd();
}

void MainMenuManager::YesQuit() {
  if (GoogleAdMobController* ads = Ads()) ads->HideRectBannerAd();
  engine().device().Quit();
}

void MainMenuManager::No() {
  GoogleAdMobController* ads = Ads();
  if (ads) ads->ShowAdmobBanner();
  if (ads) ads->HideRectBannerAd();
  SetShown(quiteCanvas, false);
}

void MainMenuManager::ShowSettingsPanel() {
  SetShown(settingsCanvas, true);
  GoogleAdMobController* ads = Ads();
  if (ads) ads->HideAdmobBanner();
  if (ads) ads->ShowRectBannerAd();
}

void MainMenuManager::HideSettingsPanel() {
  if (Shown(settingsCanvas)) SetShown(settingsCanvas, false);
  if (GoogleAdMobController* ads = Ads()) {
    ads->HideRectBannerAd();
    ads->ShowAdmobBanner();
  }
}

void MainMenuManager::Rateus() {
  OpenLink(engine(), StoreListingUrl(storeHost, engine().device().applicationIdentifier()));
}

void MainMenuManager::MoreGames(const std::string& url) { OpenLink(engine(), url); }
