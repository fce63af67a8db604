/*
 * Puts the window back at its resting place, measures it against the banner there, and applies the
 * best of four straight moves if they overlap. This is worked out afresh on every enable and late
 * update, so moves do not add up and a changed screen is followed.
 */
#include "level/MovesOutOfBannersWay.h"

#include <cmath>
#include <initializer_list>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace {

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

}  // namespace

void MovesOutOfBannersWay::Place() {
  auto* rect = gameObject().GetComponent<platform::UiRect>();
  platform::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas || canvas->scaleFactor() <= 0) return;
  // Taken once, since on later calls the window may already stand moved.
  if (!hasRestingPlace_) {
    restingPlace_ = rect->anchoredPosition;
    hasRestingPlace_ = true;
  }
  rect->anchoredPosition = restingPlace_;
  const platform::Rect window = rect->ScreenRect();
  const platform::Rect banner = platform::AdLayout::BannerRect(bannerSize, bannerPosition, engine().screen());
  if (!Overlap(window, banner)) return;

  const float gap = margin * canvas->scaleFactor();
  const platform::Rect area = canvas->area();
  core::Vector2 best;
  bool bestFits = false;
  float bestLength = INFINITY;
  for (const core::Vector2 move :
       {core::Vector2{banner.xMax() + gap - window.x, 0}, core::Vector2{banner.x - gap - window.xMax(), 0},
        core::Vector2{0, banner.yMax() + gap - window.y}, core::Vector2{0, banner.y - gap - window.yMax()}}) {
    const platform::Rect moved{window.x + move.x, window.y + move.y, window.width, window.height};
    const bool fits = Inside(moved, area);
    const float length = std::fabs(move.x) + std::fabs(move.y);
    // Fitting on the screen outranks length, so a 300-pixel move that fits beats a 100-pixel one
    // that does not. If none fits, the shortest wins.
    if ((fits && !bestFits) || (fits == bestFits && length < bestLength)) {
      best = move;
      bestFits = fits;
      bestLength = length;
    }
  }
  // From screen to reference units: 90 pixels at scale 3 is 30.
  rect->anchoredPosition = restingPlace_ + best / canvas->scaleFactor();
}
