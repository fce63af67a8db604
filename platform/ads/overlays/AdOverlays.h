#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/overlays/AdBannerWidget.h"
#include "platform/ads/overlays/AdInspectorOverlay.h"
#include "platform/ads/overlays/ConsentFormOverlay.h"
#include "platform/ads/overlays/FullScreenAdOverlay.h"

namespace platform {

class Engine;
class GameObject;

/// The ad network's screen: banners, full-screen ads, the consent form and the inspector
/// drawn as widgets on canvases above every canvas of the game.
///
/// Everything hangs off one object, "AdOverlays", made on first use and kept across scene
/// loads. The engine may remove it or any part of it (a test, the end of a run): whatever
/// is still meant to be on the screen is built again at the next request or `Update`,
/// with the state it had. While a full-screen ad, the form or the inspector is up, its
/// backdrop takes every press on the whole screen, and `EventSystem::PressTargetAt` at any
/// game control answers with the overlay, so the game's keys stay off as well.
class AdOverlays final : public AdPresenter {
 public:
  explicit AdOverlays(Engine& engine);
  AdOverlays(const AdOverlays&) = delete;
  AdOverlays& operator=(const AdOverlays&) = delete;
  ~AdOverlays() override;

  void ShowBanner(int bannerId, AdSize size, AdPosition position, const AdCreative& creative,
                  std::function<void()> onClicked) override;
  void HideBanner(int bannerId) override;
  void RemoveBanner(int bannerId) override;

  bool ShowFullScreen(FullScreenShow show) override;
  bool IsCoveringScreen() const override;

  bool ShowConsentForm(std::function<void(bool consented)> onAnswered) override;
  bool ShowInspector(std::vector<std::string> lines, std::function<void()> onClosed) override;

  void SetViewer(AdViewer viewer) override { viewer_ = viewer; }
  void Update(double realNow) override;

  /// The banner's object while it is up, or null.
  GameObject* banner(int bannerId) const;

 private:
  /// The root object, made (again) when missing.
  GameObject& Root();
  /// The banners' canvas, made (again) when missing.
  GameObject& BannerCanvas();

  Engine& engine_;
  AdViewer viewer_;
  Ref<GameObject> root_;
  Ref<GameObject> bannerCanvas_;
  std::map<int, std::unique_ptr<AdBannerWidget>> banners_;
  FullScreenAdOverlay fullScreen_;
  ConsentFormOverlay consentForm_;
  AdInspectorOverlay inspector_;
};

}  // namespace platform
