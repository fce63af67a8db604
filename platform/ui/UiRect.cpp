/*
 * Turns anchors, pivot, offset and size into a pixel rectangle, then applies the transform's scale
 * about the pivot. The resulting frame carries the combined scale down to the children.
 */
#include "platform/ui/UiRect.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

void UiRect::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

// For a parent at (0, 0) of 1000 by 500 pixels, scale 2, anchors and pivot {1, 1}, position {-10,
// -10} and size {100, 50}: the size becomes 200 by 100, the pivot lands at (980, 480) and the
// corner at (780, 380).
Rect UiRect::Place(const Rect& parent, core::Vector2 scale, core::Vector2 anchorMin, core::Vector2 anchorMax,
                   core::Vector2 pivot, core::Vector2 anchoredPosition, core::Vector2 sizeDelta) {
  const core::Vector2 anchorLow{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  const core::Vector2 anchorHigh{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  const core::Vector2 anchored = anchorHigh - anchorLow;
  const core::Vector2 size = anchored + core::Vector2::Scale(sizeDelta, scale);
  const core::Vector2 pivotAt =
      anchorLow + core::Vector2::Scale(anchored, pivot) + core::Vector2::Scale(anchoredPosition, scale);
  const core::Vector2 corner = pivotAt - core::Vector2::Scale(size, pivot);
  return {corner.x, corner.y, size.x, size.y};
}

UiFrame UiRect::PlaceIn(const UiFrame& parent) const {
  Rect rect = Place(parent.rect, parent.scale, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
  // A mirrored widget (negative scale) covers the same ground; mirroring is for drawing.
  const core::Vector3 local = transform().localScale();
  const core::Vector2 own{std::fabs(local.x), std::fabs(local.y)};
  if (own != core::Vector2{1, 1}) {
    // The pivot's pixel position is taken before resizing so it can stay fixed: x 100, width 200
    // and pivot 0.5 at scale 0.5 give width 100 and x 150.
    const core::Vector2 pivotAt{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
    rect.width *= own.x;
    rect.height *= own.y;
    rect.x = pivotAt.x - rect.width * pivot.x;
    rect.y = pivotAt.y - rect.height * pivot.y;
  }
  return {rect, core::Vector2::Scale(parent.scale, own), parent.onCanvas};
}

Rect UiRect::ScreenRect() const { return UiFrameOf(gameObject()).rect; }

Canvas* UiRect::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace platform
