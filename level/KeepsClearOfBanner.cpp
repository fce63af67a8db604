/*
 * Offsets a row of controls from its anchored edge by the banner's height plus a margin.
 */
#include "level/KeepsClearOfBanner.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

void KeepsClearOfBanner::Place() {
  auto* rect = gameObject().GetComponent<platform::UiRect>();
  platform::Canvas* canvas = rect ? rect->canvas() : nullptr;
  // Also keeps the division below from dividing by zero.
  if (!canvas || canvas->scaleFactor() <= 0) return;
  const float bannerUnits =
      platform::AdLayout::BannerRect(bannerSize, bannerPosition, engine().screen()).height / canvas->scaleFactor();
  // The anchor picks the sign: a banner 100 high at scale 2 is 50 units, so margin 20 gives -70
  // from the top, +70 from the bottom.
  const bool fromTop = rect->anchorMin.y >= 0.5f;
  rect->anchoredPosition.y = fromTop ? -(bannerUnits + margin) : bannerUnits + margin;
}
