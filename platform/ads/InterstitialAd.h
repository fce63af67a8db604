#pragma once

#include <optional>

#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenEvents.h"

namespace platform {

/// A loaded interstitial: shown once, over everything, until the player closes it.
/// Called on the main thread only.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  virtual void SetEvents(FullScreenEvents events) = 0;
  /// Not yet shown, not destroyed, and nothing else full-screen is up.
  virtual bool CanShowAd() const = 0;
  /// Opens it (or reports a failure to open). From here on it cannot be shown again.
  virtual void Show() = 0;
  /// Forgets it; no event follows.
  virtual void Destroy() = 0;
  virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;
};

}  // namespace platform
