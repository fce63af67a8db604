#pragma once

#include "platform/Screen.h"
#include "platform/ads/AdTypes.h"
#include "platform/ui/Rect.h"

namespace platform {

/// Where the network draws a banner, so screens can keep their controls clear of it.
struct AdLayout {
  /// Pixels per point: the phone convention of 160 dots per inch to the point, never below
  /// 1 (a desktop monitor of 96 dpi still shows a banner at its full size in pixels).
  static float Density(const Screen& screen);
  /// The banner's rectangle in pixels (bottom-left origin), anchored within the safe area.
  static Rect BannerRect(AdSize size, AdPosition position, const Screen& screen);
};

}  // namespace platform
