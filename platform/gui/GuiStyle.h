#pragma once

#include "platform/Color.h"
#include "platform/ui/Text.h"

namespace platform {

/// Space around (margin) or inside (padding) a GUI element, in pixels.
struct GuiOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
  constexpr bool operator==(const GuiOffset&) const = default;
};

/// How an immediate-mode GUI element looks and sizes itself. A plain value: copy one of
/// the skin's styles and change what the screen needs.
struct GuiStyle {
  int fontSize = 0;  ///< (pixels) 0: the skin's default size
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color textColor = Color::white();
  /// In a layout group, take the spare width (height) of the group. A fixed width
  /// (height) given with the element's options wins over this.
  bool stretchWidth = false;
  bool stretchHeight = false;
  /// Break text at spaces so it fits the element's width.
  bool wordWrap = false;
  GuiOffset margin;   ///< kept clear around the element by layout groups
  GuiOffset padding;  ///< between the element's edge and its text
  /// The element's face: as it rests, under the mouse, and while held. Fully clear draws
  /// no face at all.
  Color normalBackground = Color::clear();
  Color hoverBackground = Color::clear();
  Color activeBackground = Color::clear();
  float cornerRadius = 0;  ///< (pixels) rounding of the face's corners
};

}  // namespace platform
