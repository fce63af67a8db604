/*
 * Builds the GUI's four styles from a theme's colours and looks them up by name. FromTheme fills a
 * fresh skin, deriving the button's hover and held faces with Lift and Shade; fields it leaves
 * alone keep the GuiStyle defaults.
 */
#include "platform/gui/GuiSkin.h"

namespace platform {
namespace {

// The themed widgets' held shade, so a GUI button darkens as a canvas button does.
constexpr float kHeldShade = 0.7f;
constexpr float kHoverLift = 0.15f;

// Scales towards black and keeps alpha: 0.5 held at 0.7 becomes 0.35.
Color Shade(Color color, float by) { return {color.r * by, color.g * by, color.b * by, color.a}; }

// Moves each channel part of the way to 1, so it can't overshoot: 0.2 lifted by 0.15 gives 0.2 +
// 0.8 * 0.15 = 0.32, and 1 stays 1.
Color Lift(Color color, float by) {
  return {color.r + (1 - color.r) * by, color.g + (1 - color.g) * by, color.b + (1 - color.b) * by, color.a};
}

}  // namespace

GuiSkin GuiSkin::FromTheme(const UiTheme& theme) {
  GuiSkin skin;

  skin.button.alignment = TextAnchor::MiddleCenter;
  skin.button.textColor = theme.colors.text;
  skin.button.stretchWidth = true;
  // Offsets are in the order left, right, top, bottom.
  skin.button.margin = {4, 4, 4, 4};
  skin.button.padding = {8, 8, 4, 4};
  skin.button.normalBackground = theme.colors.neutral;
  skin.button.hoverBackground = Lift(theme.colors.neutral, kHoverLift);
  skin.button.activeBackground = Shade(theme.colors.neutral, kHeldShade);
  skin.button.cornerRadius = 10;

  skin.window.alignment = TextAnchor::UpperCenter;
  skin.window.textColor = theme.colors.text;
  skin.window.wordWrap = true;
  skin.window.padding = {12, 12, 32, 12};
  // One colour for all three states keeps the window's face from reacting to the mouse.
  skin.window.normalBackground = theme.colors.window;
  skin.window.hoverBackground = theme.colors.window;
  skin.window.activeBackground = theme.colors.window;
  skin.window.cornerRadius = 16;

  skin.label.alignment = TextAnchor::UpperLeft;
  skin.label.textColor = theme.colors.text;
  skin.label.stretchWidth = true;
  skin.label.wordWrap = true;
  skin.label.margin = {4, 4, 4, 4};
  skin.label.padding = {2, 2, 2, 2};

  skin.box.alignment = TextAnchor::UpperCenter;
  skin.box.textColor = theme.colors.text;
  skin.box.margin = {4, 4, 4, 4};
  skin.box.padding = {4, 4, 4, 4};
  skin.box.normalBackground = theme.colors.ink;
  skin.box.hoverBackground = theme.colors.ink;
  skin.box.activeBackground = theme.colors.ink;
  skin.box.cornerRadius = 10;
  return skin;
}

// Names match exactly, case included. The reference points into this skin, or to a shared static
// for unknown names, so it must not outlive the skin.
const GuiStyle& GuiSkin::GetStyle(std::string_view name) const {
  static const GuiStyle kPlain;
  if (name == "button") return button;
  if (name == "window") return window;
  if (name == "label") return label;
  if (name == "box") return box;
  return kPlain;
}

}  // namespace platform
