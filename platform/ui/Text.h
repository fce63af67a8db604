#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// A text label. Labels let presses through by default (so a button's caption never
/// steals the button's press); turn `raycastTarget` on for a label that must block.
class Text : public Graphic {
 public:
  Text() {
    color = Color::black();
    raycastTarget = false;
  }

  std::string text;
  int fontSize = 14;  ///< (reference units)
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Break lines at spaces so they fit the label's width.
  bool wordWrap = false;
  /// The font's name in the game's font set; empty uses the default font.
  std::string font;
};

}  // namespace platform
