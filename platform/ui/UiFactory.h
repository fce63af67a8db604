#pragma once

#include <functional>
#include <string>

#include "core/Vector2.h"
#include "platform/Color.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTheme.h"

namespace platform {

class Button;
class Engine;
class GameObject;
class Image;

/// Builds widgets for scene assembly code: a canvas, then rectangles placed by an anchor
/// point of their parent plus an offset, in the canvas's reference units (see `Canvas`: the
/// screen's shorter side is 1080 of them).
///
/// The plain pieces (`Panel`, `ButtonWithLabel`) are square-cornered; the themed ones
/// (`RoundedPanel`, `Window`, `TextButton`, `IconButton`, `Icon`) take their look from the
/// theme, and every screen is built from those.
class UiFactory {
 public:
  explicit UiFactory(Engine& engine, const UiTheme& theme = UiTheme::Standard()) : engine_(engine), theme_(theme) {}

  const UiTheme& theme() const { return theme_; }

  GameObject& Canvas(const std::string& name, int sortOrder);
  /// A widget whose pivot sits at `anchor` (0..1 of the parent) moved by `offset`.
  GameObject& Widget(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                     core::Vector2 size);
  /// A widget filling its parent (a full-screen panel or a dimming backdrop).
  GameObject& Fill(GameObject& parent, const std::string& name);
  /// A coloured image filling its parent that takes every press there, as behind a modal
  /// window. On a canvas with `fitSafeArea` off it covers the whole screen.
  Image& Backdrop(GameObject& parent, const std::string& name, Color color);
  Image& Panel(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
               core::Vector2 size, Color color);
  Text& Label(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
              core::Vector2 size, const std::string& text, int fontSize, Color color = Color::white(),
              TextAnchor alignment = TextAnchor::MiddleCenter);
  /// A button with a square coloured face and a caption; `onClick` may be empty.
  Button& ButtonWithLabel(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                          core::Vector2 size, const std::string& caption, Color face,
                          std::function<void()> onClick = {});

  // Themed pieces.

  /// A panel with rounded corners of `radius` (reference units; below 0: the theme's
  /// button radius).
  Image& RoundedPanel(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                      core::Vector2 size, Color color, float radius = -1);
  /// A modal window on `canvas`: a backdrop dimming the whole screen that takes every
  /// press, and a rounded window with a title, placed from the screen's middle.
  GameObject& Window(GameObject& canvas, const std::string& name, core::Vector2 size, const std::string& title,
                     core::Vector2 offset = {0, 0});
  /// A shape icon (see `SpriteShapes`) that lets presses through to what holds it.
  Image& Icon(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
              core::Vector2 size, const std::string& shape, Color color);
  /// A rounded button with a caption (none when empty), and with an icon before it when
  /// `icon` is given.
  Button& TextButton(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                     core::Vector2 size, const std::string& caption, Color face, std::function<void()> onClick = {},
                     const std::string& icon = {});
  /// A rounded button that shows only an icon (named `name` + "Icon").
  Button& IconButton(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                     core::Vector2 size, const std::string& icon, Color face, std::function<void()> onClick = {});

 private:
  Button& MakeButton(Image& face, std::function<void()> onClick);

  Engine& engine_;
  const UiTheme& theme_;
};

}  // namespace platform
