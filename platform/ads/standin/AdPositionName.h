#pragma once

#include "platform/ads/AdTypes.h"

namespace platform {

/// "top", "top right", "bottom left", ... as the inspector writes a banner's place.
inline const char* AdPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return "top";
    case AdPosition::Bottom:
      return "bottom";
    case AdPosition::TopLeft:
      return "top left";
    case AdPosition::TopRight:
      return "top right";
    case AdPosition::BottomLeft:
      return "bottom left";
    case AdPosition::BottomRight:
      return "bottom right";
    case AdPosition::Center:
      break;
  }
  return "centre";
}

}  // namespace platform
