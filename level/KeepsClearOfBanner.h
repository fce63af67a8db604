#pragma once

#include "platform/Component.h"
#include "platform/ads/AdTypes.h"

/// Keeps a row of controls just below (or above) where the network draws a banner, so no
/// control ever sits under it: the play scene's top-right buttons under the standard
/// banner. The row keeps its place whether or not a banner is showing, so it never jumps
/// while the player reaches for it. It follows screen size and density changes.
class KeepsClearOfBanner : public platform::Component {
 public:
  platform::AdSize bannerSize = platform::AdSize::Banner();
  platform::AdPosition bannerPosition = platform::AdPosition::TopRight;
  /// Space between the banner's edge and the row (reference units).
  float margin = 20;

  /// Moves the row to its place for the current screen; the scene builder calls it once
  /// so a row on a hidden panel is in place before the panel first shows.
  void Place();

 protected:
  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }
};
