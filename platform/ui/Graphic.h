#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {

class UiRect;

/// Base of what a canvas draws: images and text. A graphic that is a raycast target
/// catches presses (and hides what lies under it from them), even when fully transparent,
/// so an invisible image can make a touch area.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  /// The layout on the same object, or null (the graphic then covers its parent's rect).
  UiRect* rect() const;
};

}  // namespace platform
