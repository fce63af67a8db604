#pragma once

#include <functional>
#include <optional>

#include "platform/ads/AdTypes.h"

namespace platform {

/// What a banner reports. Every handler may be empty. They run on the network's worker
/// thread until the network is told to deliver events on the main thread; from then on in
/// the frame's ad step.
struct BannerEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> loadFailed;
  std::function<void(const AdValue&)> paid;
  std::function<void()> impressionRecorded;
  std::function<void()> clicked;
  std::function<void()> fullScreenOpened;
  std::function<void()> fullScreenClosed;
};

/// One banner of the network: created hidden or shown at an anchored place, it shows its
/// creative once an ad has loaded into it. Called on the main thread only.
class BannerView {
 public:
  virtual ~BannerView() = default;

  /// Replaces every handler (safe against a worker raising one at the same time).
  virtual void SetEvents(BannerEvents events) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetPosition(AdPosition position) = 0;
  /// Takes the banner off the screen for good; later calls do nothing and no event follows.
  virtual void Destroy() = 0;
  /// The last loaded ad's response, if one loaded.
  virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;

  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
  /// Asked to show (it is drawn once an ad has loaded too).
  virtual bool isShown() const = 0;
};

}  // namespace platform
