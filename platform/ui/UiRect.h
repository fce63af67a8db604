#pragma once

#include "core/Vector2.h"
#include "platform/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Canvas;

/// The layout of a widget inside its parent's rectangle, in the canvas's reference units.
///
/// The anchors pick a part of the parent (0..1 of its width and height); with equal
/// anchors the widget keeps a fixed size, with different ones it stretches with the
/// parent. `anchoredPosition` is where the widget's pivot sits, measured from the anchor
/// point the pivot picks; `sizeDelta` is the size beyond the anchored part. The parent is
/// the nearest object above with a `UiRect` (or the canvas); objects without one pass
/// their parent's rectangle through. The transform's local x/y scale scales the widget
/// about its pivot (pop-in animations) and everything inside it; the transform's position
/// and rotation are not used for layout or presses.
class UiRect : public Component {
 public:
  core::Vector2 anchorMin{0.5f, 0.5f};
  core::Vector2 anchorMax{0.5f, 0.5f};
  core::Vector2 pivot{0.5f, 0.5f};
  core::Vector2 anchoredPosition{0, 0};  ///< (reference units)
  core::Vector2 sizeDelta{100, 100};     ///< (reference units)

  /// Fills the parent: anchors at its corners, no offset, no extra size.
  void Stretch();

  /// The widget's rectangle on the screen (pixels).
  Rect ScreenRect() const;
  core::Vector2 ScreenCenter() const { return ScreenRect().center(); }
  /// The canvas it is laid out on, or null.
  Canvas* canvas() const;

  /// This widget's frame inside its parent's frame (with the transform's scale).
  UiFrame PlaceIn(const UiFrame& parent) const;
  /// The layout rule: the rectangle of a widget in `parent` (pixels) when one reference
  /// unit is `scale` pixels.
  static Rect Place(const Rect& parent, core::Vector2 scale, core::Vector2 anchorMin, core::Vector2 anchorMax,
                    core::Vector2 pivot, core::Vector2 anchoredPosition, core::Vector2 sizeDelta);
};

}  // namespace platform
