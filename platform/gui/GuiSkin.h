#pragma once

#include <string_view>

#include "platform/gui/GuiStyle.h"
#include "platform/ui/UiTheme.h"

namespace platform {

/// The immediate-mode GUI's styles, taken from the game's UI theme so a GUI screen matches
/// the widget screens: rounded neutral buttons that darken while held, opaque rounded
/// windows with their title in the top strip, plain labels and ink boxes.
struct GuiSkin {
  /// The size text takes when its style's `fontSize` is 0 (pixels).
  int fontSize = 18;
  GuiStyle button;
  GuiStyle window;
  GuiStyle label;
  GuiStyle box;

  static GuiSkin FromTheme(const UiTheme& theme = UiTheme::Standard());

  /// "button", "window", "label" or "box"; any other name gives a plain style with no face
  /// (and logs nothing: screens may ask for styles this skin lacks).
  const GuiStyle& GetStyle(std::string_view name) const;
};

}  // namespace platform
