#pragma once

#include <functional>

#include "core/Vector2.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
class GameObject;

/// Where a UI object sits on the screen and how many pixels one reference unit is there.
struct UiFrame {
  Rect rect;                  ///< (screen pixels)
  core::Vector2 scale{1, 1};  ///< pixels per reference unit, with the parents' scales
  bool onCanvas = false;      ///< false for an object with no canvas above it
};

/// The frame of any object: a canvas object gets the canvas area, an object with a
/// `UiRect` is placed in its parent's frame, any other object shares its parent's.
UiFrame UiFrameOf(const GameObject& object);
/// The frame of `object` when its parent's frame is already known (for walks down a tree).
UiFrame UiChildFrame(const GameObject& object, const UiFrame& parent);
/// Visits the active objects of a canvas in drawing order (parents before children,
/// siblings in order), skipping canvases nested in it; for the renderer and for tests.
void VisitUiInDrawOrder(const Canvas& canvas, const std::function<void(GameObject&, const UiFrame&)>& visit);

}  // namespace platform
