/*
 * Routes the presenter's requests to the banners and to three overlays that cover the screen, and
 * drives them from Update. A banner's widget is made at its first ShowBanner and survives
 * HideBanner until RemoveBanner. The covering overlays exclude one another: a request is refused
 * while one is up. Their objects hang under a root that is made again on demand.
 */
#include "platform/ads/overlays/AdOverlays.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/overlays/AdWidgets.h"

namespace platform {

AdOverlays::AdOverlays(Engine& engine)
    : engine_(engine), fullScreen_(engine), consentForm_(engine), inspector_(engine) {}

AdOverlays::~AdOverlays() {
  // Members are destroyed after this body, so the banners are cleared here to go before their
  // parent object.
  banners_.clear();
  AdWidgets::Remove(engine_, root_);
}

void AdOverlays::ShowBanner(int bannerId, AdSize size, AdPosition position, const AdCreative& creative,
                            std::function<void()> onClicked) {
  // A new id gets a null entry here, which the next line fills.
  std::unique_ptr<AdBannerWidget>& banner = banners_[bannerId];
  if (!banner) banner = std::make_unique<AdBannerWidget>(engine_, bannerId);
  banner->Show(BannerCanvas(), size, position, creative, std::move(onClicked));
}

void AdOverlays::HideBanner(int bannerId) {
  // Uses find, since indexing would add an empty entry for an unknown id, and Update dereferences
  // each entry.
  if (auto found = banners_.find(bannerId); found != banners_.end()) found->second->Hide();
}

void AdOverlays::RemoveBanner(int bannerId) { banners_.erase(bannerId); }

bool AdOverlays::ShowFullScreen(FullScreenShow show) {
  // On refusal none of the callbacks in `show` is run; the caller learns of it from the result.
  if (IsCoveringScreen()) return false;
  fullScreen_.Show(Root(), std::move(show));
  return true;
}

bool AdOverlays::IsCoveringScreen() const {
  return fullScreen_.showing() || consentForm_.showing() || inspector_.showing();
}

bool AdOverlays::ShowConsentForm(std::function<void(bool consented)> onAnswered) {
  if (IsCoveringScreen()) return false;
  consentForm_.Show(Root(), std::move(onAnswered));
  return true;
}

bool AdOverlays::ShowInspector(std::vector<std::string> lines, std::function<void()> onClosed) {
  if (IsCoveringScreen()) return false;
  inspector_.Show(Root(), std::move(lines), std::move(onClosed));
  return true;
}

void AdOverlays::Update(double realNow) {
  for (auto& [id, banner] : banners_) {
    // Hidden banners are skipped, so they are not rebuilt and do not bring the canvas back.
    if (banner->visible()) banner->Refresh(BannerCanvas());
  }
  // At most one of these is up; each may run a callback that puts up the next.
  if (fullScreen_.showing()) {
    // The else chain lets one overlay run per call: a form put up by the ad's closing callback
    // gets its first update in the next call.
    fullScreen_.Update(Root(), realNow, viewer_);
  } else if (consentForm_.showing()) {
    consentForm_.Update(Root(), realNow, viewer_);
  } else if (inspector_.showing()) {
    inspector_.Update(Root(), realNow, viewer_);
  }
}

GameObject* AdOverlays::banner(int bannerId) const {
  auto found = banners_.find(bannerId);
  return found == banners_.end() || !found->second->visible() ? nullptr : found->second->object();
}

GameObject& AdOverlays::Root() {
  if (!AdWidgets::Alive(root_)) {
    GameObject& root = engine_.CreateObject("AdOverlays");
    engine_.DontDestroyOnLoad(root);
    root_ = root;
  }
  return *root_;
}

GameObject& AdOverlays::BannerCanvas() {
  if (!AdWidgets::Alive(bannerCanvas_)) {
    // Root() may make a new root first, so the canvas is not attached to one being destroyed.
    bannerCanvas_ = AdWidgets::Canvas(engine_, Root(), "AdBanners", AdWidgets::kBannerSortOrder, false);
  }
  return *bannerCanvas_;
}

}  // namespace platform
