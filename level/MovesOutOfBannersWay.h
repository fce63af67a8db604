#pragma once

#include "core/Vector2.h"
#include "platform/Component.h"
#include "platform/ads/AdTypes.h"

/// Moves a panel's window out of a banner's way: from the place the scene gave it, the
/// shortest move (sideways, up or down) that leaves the banner's place clear and keeps the
/// window on the screen. On a dense phone screen the rectangle banner at the bottom left
/// is large; the pause, complete and failed windows then sit beside or above it.
class MovesOutOfBannersWay : public platform::Component {
 public:
  platform::AdSize bannerSize = platform::AdSize::MediumRectangle();
  platform::AdPosition bannerPosition = platform::AdPosition::BottomLeft;
  /// Space kept between the banner and the window (reference units).
  float margin = 20;

  /// Places the window for the current screen. The scene builder calls it once, after the
  /// window's place is set, so a hidden panel is laid out before it first shows.
  void Place();

 protected:
  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  bool hasRestingPlace_ = false;
  core::Vector2 restingPlace_;
};
