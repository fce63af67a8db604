#include "level/MovesOutOfBannersWay.h"

#include <algorithm>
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

float CoveredArea(const platform::Rect& a, const platform::Rect& b) {
  const float width = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float height = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

/// `move`, cut back so the moved window stays on the screen; a window taller or wider than
/// the screen keeps its top and left edges on it (the title and the close button).
core::Vector2 OnTheScreen(const platform::Rect& window, core::Vector2 move, const platform::Rect& area) {
  float x = window.x + move.x;
  float y = window.y + move.y;
  x = std::max(std::min(x, area.xMax() - window.width), area.x);
  y = std::min(std::max(y, area.y), area.yMax() - window.height);
  return {x - window.x, y - window.y};
}

}  // namespace

void MovesOutOfBannersWay::Place() {
  auto* rect = gameObject().GetComponent<platform::UiRect>();
  platform::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas || canvas->scaleFactor() <= 0) return;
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
  // The shortest move that clears the banner on the screen; on a screen too small for that,
  // the place on the screen the banner covers least, so the window's buttons stay in reach.
  core::Vector2 best;
  bool bestFits = false;
  float bestCovered = INFINITY;
  float bestLength = INFINITY;
  for (const core::Vector2 wanted :
       {core::Vector2{banner.xMax() + gap - window.x, 0}, core::Vector2{banner.x - gap - window.xMax(), 0},
        core::Vector2{0, banner.yMax() + gap - window.y}, core::Vector2{0, banner.y - gap - window.yMax()},
        core::Vector2{0, 0}}) {
    const core::Vector2 move = OnTheScreen(window, wanted, area);
    const platform::Rect moved{window.x + move.x, window.y + move.y, window.width, window.height};
    const float covered = CoveredArea(moved, banner);
    const bool fits = covered <= 0 && Inside(moved, area);
    const float length = std::fabs(move.x) + std::fabs(move.y);
    const bool better = fits != bestFits ? fits
                        : fits           ? length < bestLength
                                         : covered < bestCovered || (covered == bestCovered && length < bestLength);
    if (better) {
      best = move;
      bestFits = fits;
      bestCovered = covered;
      bestLength = length;
    }
  }
  rect->anchoredPosition = restingPlace_ + best / canvas->scaleFactor();
}
