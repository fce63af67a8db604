/*
 * Works out UI frames in two directions: upwards from one object through its parents, or downwards
 * over a canvas's tree, handing each child the frame already found for its parent. Both use
 * `UiChildFrame`, so a single lookup and a full walk follow the same placing rule.
 */
#include "platform/ui/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace platform {

// The canvas test comes first, so a canvas ignores `parent` even if the object also has a
// `UiRect`.
UiFrame UiChildFrame(const GameObject& object, const UiFrame& parent) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->frame();
  if (const UiRect* rect = object.GetComponent<UiRect>()) return rect->PlaceIn(parent);
  return parent;
}

UiFrame UiFrameOf(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->frame();
  const Transform* parent = object.transform().parent();
  const UiFrame above = parent ? UiFrameOf(parent->gameObject()) : UiFrame{};
  return UiChildFrame(object, above);
}

namespace {

void VisitChildren(GameObject& object, const UiFrame& frame,
                   const std::function<void(GameObject&, const UiFrame&)>& visit) {
  for (Transform* child : object.transform().children()) {
    GameObject& next = child->gameObject();
    // Skipping an object skips its whole subtree, which is why `activeSelf` is enough below a root
    // already checked with `activeInHierarchy`.
    if (!next.activeSelf() || next.IsDestroying() || next.GetComponent<Canvas>()) continue;
    const UiFrame nextFrame = UiChildFrame(next, frame);
    visit(next, nextFrame);
    VisitChildren(next, nextFrame, visit);
  }
}

}  // namespace

void VisitUiInDrawOrder(const Canvas& canvas, const std::function<void(GameObject&, const UiFrame&)>& visit) {
  GameObject& root = canvas.gameObject();
  if (!root.activeInHierarchy()) return;
  const UiFrame frame = canvas.frame();
  visit(root, frame);
  VisitChildren(root, frame, visit);
}

}  // namespace platform
