#pragma once

#include "core/Vector2.h"

namespace platform {

/// Where a finger is in its life on the screen, as seen by one frame.
enum class TouchPhase {
  Began,       ///< the finger went down this frame
  Moved,       ///< the finger moved this frame
  Stationary,  ///< the finger is down and did not move this frame
  Ended,       ///< the finger was lifted this frame
  Canceled,    ///< the system took the touch away (a call, the window lost focus)
};

/// One finger on the screen during one frame.
struct Touch {
  int fingerId = 0;             ///< stable while the finger stays down
  core::Vector2 position;       ///< (screen pixels, origin bottom-left, y up)
  core::Vector2 deltaPosition;  ///< movement since the last frame (pixels); zero when it began
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
