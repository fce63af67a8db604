#pragma once

#include "core/Vector2.h"
#include "platform/ui/Rect.h"

namespace platform {

/// Which way a slider or scrollbar grows as its value rises.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// How far `point` lies along a track, 0 at the track's start and 1 at its end (not
/// clamped). An empty track reads 0.
inline float TrackFraction(const Rect& track, core::Vector2 point, SlideDirection direction) {
  const bool horizontal = direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
  const float length = horizontal ? track.width : track.height;
  if (length <= 0) return 0;
  const float t = horizontal ? (point.x - track.x) / length : (point.y - track.y) / length;
  const bool reversed = direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
  return reversed ? 1 - t : t;
}

/// Anchors for a part of a track that runs from fraction `from` to `to` (fractions along
/// the track's direction).
inline void TrackAnchors(SlideDirection direction, float from, float to, core::Vector2& anchorMin,
                         core::Vector2& anchorMax) {
  const bool horizontal = direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
  const bool reversed = direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
  const float low = reversed ? 1 - to : from;
  const float high = reversed ? 1 - from : to;
  anchorMin = horizontal ? core::Vector2{low, 0} : core::Vector2{0, low};
  anchorMax = horizontal ? core::Vector2{high, 1} : core::Vector2{1, high};
}

}  // namespace platform
