#pragma once

#include <functional>
#include <string>

#include "core/Vector2.h"
#include "platform/Color.h"
#include "platform/ui/Text.h"

namespace platform {

class Button;
class Engine;
class GameObject;
class Image;

/// Builds widgets for scene assembly code: a canvas, then rectangles placed by an anchor
/// point of their parent plus an offset, in the canvas's reference units (see `Canvas`: the
/// screen's shorter side is 1080 of them).
class UiFactory {
 public:
  explicit UiFactory(Engine& engine) : engine_(engine) {}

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
  /// A button with a coloured face and a caption; `onClick` may be empty.
  Button& ButtonWithLabel(GameObject& parent, const std::string& name, core::Vector2 anchor, core::Vector2 offset,
                          core::Vector2 size, const std::string& caption, Color face,
                          std::function<void()> onClick = {});

 private:
  Engine& engine_;
};

}  // namespace platform
