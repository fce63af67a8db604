/*
 * Turns a banner size in points into a pixel rectangle: Density gives the pixels per point, and
 * BannerRect scales the size by it and picks one of seven anchor spots in the safe area.
 */
#include "platform/ads/AdLayout.h"

#include <algorithm>

namespace platform {

float AdLayout::Density(const Screen& screen) { return std::max(1.0f, screen.dpi / 160.0f); }

// At 320 dpi a 320 x 50 banner becomes 640 x 100; in a safe area 1080 wide starting at x 0,
// middleX is 220 and right is 440.
Rect AdLayout::BannerRect(AdSize size, AdPosition position, const Screen& screen) {
  const float density = Density(screen);
  const float width = static_cast<float>(size.width) * density;
  const float height = static_cast<float>(size.height) * density;
  const float left = static_cast<float>(screen.safeX);
  const float bottom = static_cast<float>(screen.safeY);
  const float right = left + static_cast<float>(screen.safeWidth) - width;
  const float top = bottom + static_cast<float>(screen.safeHeight) - height;
  const float middleX = left + (static_cast<float>(screen.safeWidth) - width) * 0.5f;
  const float middleY = bottom + (static_cast<float>(screen.safeHeight) - height) * 0.5f;
  switch (position) {
    case AdPosition::Top:
      return {middleX, top, width, height};
    case AdPosition::Bottom:
      return {middleX, bottom, width, height};
    case AdPosition::TopLeft:
      return {left, top, width, height};
    case AdPosition::TopRight:
      return {right, top, width, height};
    case AdPosition::BottomLeft:
      return {left, bottom, width, height};
    case AdPosition::BottomRight:
      return {right, bottom, width, height};
    case AdPosition::Center:
      break;
  }
  // Center lands here, as would a value outside the enum.
  return {middleX, middleY, width, height};
}

}  // namespace platform
