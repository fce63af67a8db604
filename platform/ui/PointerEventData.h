#pragma once

#include "core/Vector2.h"

namespace platform {

/// What a widget learns about the pointer or finger that is pressing it.
struct PointerEventData {
  /// The id of the mouse pointer; fingers use their finger id (0 and up).
  static constexpr int kMousePointerId = -1;

  int pointerId = kMousePointerId;
  core::Vector2 position;       ///< where the pointer is now (screen pixels)
  core::Vector2 delta;          ///< movement since the last frame (pixels)
  core::Vector2 pressPosition;  ///< where it went down (pixels)
  /// On release: it came up over the object it pressed, and was not cancelled (a click).
  bool releasedOverTarget = false;
};

}  // namespace platform
