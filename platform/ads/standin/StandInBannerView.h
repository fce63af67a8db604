#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads/AdCreative.h"
#include "platform/ads/BannerView.h"

namespace platform {

class StandInAdCore;

/// A banner of the stand-in network. It is drawn by the network's ad step (or at once by
/// `Show`) when it is asked to show and an ad has loaded into it; the first drawing of each
/// loaded ad records the impression and what it earned.
class StandInBannerView : public BannerView, public std::enable_shared_from_this<StandInBannerView> {
 public:
  /// What the screen should show of it.
  struct Drawing {
    bool destroyed = false;
    bool wanted = false;  ///< asked to show, with an ad loaded
    AdSize size;
    AdPosition position = AdPosition::Top;
    AdCreative creative;
    std::uint64_t loadNumber = 0;  ///< which loaded ad (0: none yet)
  };

  StandInBannerView(std::shared_ptr<StandInAdCore> core, std::string adUnitId, AdSize size, AdPosition position);

  void SetEvents(BannerEvents events) override;
  void LoadAd(const AdRequest& request) override;
  void Show() override;
  void Hide() override;
  void SetPosition(AdPosition position) override;
  void Destroy() override;
  std::optional<ResponseInfo> GetResponseInfo() const override;
  AdSize size() const override { return size_; }
  AdPosition position() const override;
  bool isShown() const override;

  // The network's side.
  void SetId(int id) { id_ = id; }
  Drawing drawing() const;
  /// The loaded ad was put on the screen for the first time.
  void RaiseDrawn(std::uint64_t loadNumber);
  void RaiseClicked();
  std::string InspectorLine() const;

 private:
  void Emit(std::function<void(const BannerEvents&)> call);
  void Loaded(std::uint64_t number, ResponseInfo response);
  void LoadFailed(const AdError& error);

  std::shared_ptr<StandInAdCore> core_;
  const std::string adUnitId_;
  const AdSize size_;
  int id_ = 0;

  mutable std::mutex mutex_;  // the worker sets the load results
  BannerEvents events_;
  AdPosition position_;
  bool shown_ = false;
  bool destroyed_ = false;
  const char* loadState_ = "not loaded";
  std::optional<ResponseInfo> response_;
  std::uint64_t servedNumber_ = 0;
  std::uint64_t loadNumber_ = 0;
};

}  // namespace platform
