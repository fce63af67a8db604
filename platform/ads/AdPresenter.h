#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/AdViewer.h"
#include "platform/ads/FullScreenShow.h"

namespace platform {

/// Puts the ad network's banners, full-screen ads, consent form and inspector on the
/// screen, above every canvas of the game. Main thread only: the network calls it from its
/// frame step (`Update` once a frame, the rest as requests and loads come in), and the
/// callbacks it is handed run from the UI's press handling or from `Update`.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;

  /// Shows banner `bannerId` (created on first use) at its anchored place, `size` points
  /// scaled by the screen's density; moves and updates it if it is already up.
  virtual void ShowBanner(int bannerId, AdSize size, AdPosition position, const AdCreative& creative,
                          std::function<void()> onClicked) = 0;
  virtual void HideBanner(int bannerId) = 0;
  virtual void RemoveBanner(int bannerId) = 0;

  /// Covers the screen with the ad, taking every press and key until it closes. False (and
  /// nothing shown) when a full-screen ad, the consent form or the inspector is already up.
  virtual bool ShowFullScreen(FullScreenShow show) = 0;
  /// A full-screen ad, the consent form or the inspector covers the screen.
  virtual bool IsCoveringScreen() const = 0;

  /// Shows the consent form; `onAnswered(true)` for consent, `(false)` for do-not-consent.
  /// False when something already covers the screen.
  virtual bool ShowConsentForm(std::function<void(bool consented)> onAnswered) = 0;
  /// Shows the inspector: one line per slot; `onClosed` when the player closes it. False
  /// when something already covers the screen.
  virtual bool ShowInspector(std::vector<std::string> lines, std::function<void()> onClosed) = 0;

  virtual void SetViewer(AdViewer viewer) = 0;
  /// Once a frame, in the engine's ad step: countdowns, the simulated viewer, layout.
  /// `realNow` is the engine's real time (seconds).
  virtual void Update(double realNow) = 0;
};

}  // namespace platform
