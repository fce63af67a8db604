/*
 * Turns the frame's touches and mouse state into down, drag and up calls on the PointerReceivers
 * of one object per press. Process drives it: presses_ remembers, by pointer id, the object chosen
 * at the press, and later drags go there without a new hit test. Hit tests walk the enabled
 * canvases from front to back, and each canvas's object tree from its root. Canvases, targets and
 * receivers are kept as Ref, so one that goes away between frames or during a delivery reads as
 * null and is skipped.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerReceiver.h"

namespace platform {

namespace {

constexpr int kMouse = PointerEventData::kMousePointerId;

bool IsLive(const GameObject& object) { return !object.IsDestroying() && object.activeInHierarchy(); }

// Finds the first enabled receiver, which is enough to tell whether the object answers presses;
// Send delivers to all of its enabled receivers.
PointerReceiver* LiveReceiverOn(const GameObject& object) {
  for (const auto& component : object.components()) {
    auto* receiver = dynamic_cast<PointerReceiver*>(component.get());
    if (receiver && receiver->isActiveAndEnabled()) return receiver;
  }
  return nullptr;
}

Graphic* HitGraphicOn(const GameObject& object, const UiFrame& frame, core::Vector2 point) {
  // This rejects only the object itself. RaycastBelow has already tried the children, so a child
  // reaching outside its parent's rect can still be hit.
  if (!frame.rect.Contains(point)) return nullptr;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled()) return graphic;
  }
  return nullptr;
}

// Topmost first: later children before earlier ones, children before their parent.
Graphic* RaycastBelow(const GameObject& object, const UiFrame& frame, core::Vector2 point) {
  const auto& children = object.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const GameObject& child = (*it)->gameObject();
    // activeSelf is enough because the walk starts at an enabled canvas and enters only active
    // children. A child with its own Canvas is left out with its whole subtree, even while that
    // Canvas is disabled; when enabled it is tested by its own sort order.
    if (!child.activeSelf() || child.IsDestroying() || child.GetComponent<Canvas>()) continue;
    const UiFrame childFrame = UiChildFrame(child, frame);
    if (Graphic* hit = RaycastBelow(child, childFrame, point)) return hit;
  }
  return HitGraphicOn(object, frame, point);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

void EventSystem::Register(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.emplace_back(canvas);
}

void EventSystem::Unregister(Canvas& canvas) {
  // Expired refs are swept out in the same pass.
  std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return ref == &canvas || !ref; });
}

// Rebuilds and returns the shared drawOrder_, so the next call, including one made by a raycast,
// overwrites the list a caller still holds.
const std::vector<Canvas*>& EventSystem::canvasesInDrawOrder() const {
  drawOrder_.clear();
  for (const Ref<Canvas>& ref : canvases_) {
    if (Canvas* canvas = ref.get(); canvas && canvas->isActiveAndEnabled()) drawOrder_.push_back(canvas);
  }
  // Stable, so canvases with equal sortOrder keep the order they were enabled in: of two at 0, the
  // later one draws on top and is hit first.
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return drawOrder_;
}

Graphic* EventSystem::Raycast(core::Vector2 screenPosition) const {
  const std::vector<Canvas*>& order = canvasesInDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // The GUI draws between the overlays and the game's canvases.
    if ((*it)->sortOrder <= Gui::kSortOrder && engine_.gui().Covers(screenPosition)) return nullptr;
    if (Graphic* hit = RaycastBelow((*it)->gameObject(), (*it)->frame(), screenPosition)) return hit;
  }
  return nullptr;
}

Graphic* EventSystem::RaycastOver(int sortOrder, core::Vector2 screenPosition) const {
  const std::vector<Canvas*>& order = canvasesInDrawOrder();
  // The order ascends, so walking it backwards can stop at the first canvas not strictly above
  // sortOrder.
  for (auto it = order.rbegin(); it != order.rend() && (*it)->sortOrder > sortOrder; ++it) {
    if (Graphic* hit = RaycastBelow((*it)->gameObject(), (*it)->frame(), screenPosition)) return hit;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI(core::Vector2 screenPosition) const {
  // Raycast gives null both for empty space and for a point the GUI covers, so the GUI has to be
  // asked separately.
  return Raycast(screenPosition) != nullptr || engine_.gui().Covers(screenPosition);
}

bool EventSystem::IsPointerOverUI() const { return IsPointerOverUI(engine_.input().mousePosition()); }

GameObject* EventSystem::pressedObject(int pointerId) const {
  for (const Press& press : presses_) {
    if (press.pointerId == pointerId) return press.target.get();
  }
  return nullptr;
}

EventSystem::Press* EventSystem::FindPress(int pointerId) {
  for (Press& press : presses_) {
    if (press.pointerId == pointerId) return &press;
  }
  return nullptr;
}

GameObject* EventSystem::PressTargetAt(core::Vector2 position) const {
  Graphic* hit = Raycast(position);
  if (!hit) return nullptr;
  // The nearest object up from the graphic that answers presses, as a caption's press
  // belongs to its button.
  for (const Transform* at = &hit->transform(); at; at = at->parent()) {
    if (LiveReceiverOn(at->gameObject())) return &at->gameObject();
  }
  return nullptr;
}

void EventSystem::Process() {
  engine_.virtualInput().BeginFrame();
  // Must come before the events below, so that a widget hidden since the last frame gets neither a
  // drag nor a release.
  DropDeadTargets();
  const Input& input = engine_.input();

  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& touch = input.GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began:
        Begin(touch.fingerId, touch.position);
        break;
      case TouchPhase::Moved:
        Drag(touch.fingerId, touch.position, touch.deltaPosition);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        End(touch.fingerId, touch.position, true);
        break;
      case TouchPhase::Canceled:
        End(touch.fingerId, touch.position, false);
        break;
    }
  }

  if (input.touchCount() == 0) {
    const core::Vector2 at = input.mousePosition();
    // Down is handled before up, so a button pressed and released within one frame still makes a
    // full press. The frame of the press sends no drag.
    if (input.GetMouseButtonDown(0)) {
      Begin(kMouse, at);
    } else if (input.GetMouseButton(0) && input.mouseDelta() != core::Vector2{}) {
      Drag(kMouse, at, input.mouseDelta());
    }
    if (input.GetMouseButtonUp(0)) End(kMouse, at, true);
  }
  // Runs last, when ordinary releases have already removed their presses; what is left without a
  // pointer was never released here.
  EndVanishedPointers();
}

void EventSystem::DropDeadTargets() {
  // A hidden or removed widget forgets its presses; showing it again does not revive them.
  for (Press& press : presses_) {
    // Only the target is cleared. The entry stays until its pointer ends, so further drags of that
    // pointer reach nothing.
    if (GameObject* target = press.target.get(); target && (!IsLive(*target) || !LiveReceiverOn(*target)))
      press.target.reset();
  }
}

void EventSystem::EndVanishedPointers() {
  // A press whose pointer went away without an ordinary release (the mouse let go while
  // fingers were down, a new input source) ends without a click.
  const Input& input = engine_.input();
  for (std::size_t i = 0; i < presses_.size();) {
    const Press& press = presses_[i];
    bool present = false;
    if (press.pointerId == kMouse) {
      present = input.GetMouseButton(0);
    } else {
      for (int t = 0; t < input.touchCount() && !present; ++t) present = input.GetTouch(t).fingerId == press.pointerId;
    }
    if (present) {
      ++i;
    } else {
      // No ++i here: with presses of fingers 3 and 5 and finger 3 gone, End erases index 0 and
      // finger 5 moves into it, to be checked next. The press position stands in for the release
      // point, as the pointer no longer reports one.
      End(press.pointerId, press.pressPosition, false);  // erases presses_[i]
    }
  }
}

void EventSystem::Begin(int pointerId, core::Vector2 position) {
  if (FindPress(pointerId)) End(pointerId, position, false);  // the device lost a release
  GameObject* target = PressTargetAt(position);
  // Recorded even without a target, so a finger that lands on empty space and slides onto a button
  // does not press it. Stored before Send, so listeners already see it through pressedObject.
  presses_.push_back({pointerId, Ref<GameObject>(target), position});
  if (!target) return;
  PointerEventData event;
  event.pointerId = pointerId;
  event.position = position;
  event.pressPosition = position;
  Send(*target, Kind::Down, event);
}

void EventSystem::Drag(int pointerId, core::Vector2 position, core::Vector2 delta) {
  Press* press = FindPress(pointerId);
  if (!press) return;
  GameObject* target = press->target.get();
  if (!target) return;
  PointerEventData event;
  event.pointerId = pointerId;
  event.position = position;
  event.delta = delta;
  event.pressPosition = press->pressPosition;
  Send(*target, Kind::Drag, event);
}

// Ends the pointer's press, if it has one. The target gets its up event even when mayClick is
// false; only releasedOverTarget tells a click from a plain release.
void EventSystem::End(int pointerId, core::Vector2 position, bool mayClick) {
  auto found = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
  if (found == presses_.end()) return;
  // Copied because the erase invalidates found. Erasing before Send means pressedObject no longer
  // reports this press while listeners run.
  const Press press = *found;
  presses_.erase(found);
  GameObject* target = press.target.get();
  if (!target) return;
  PointerEventData event;
  event.pointerId = pointerId;
  event.position = position;
  event.pressPosition = press.pressPosition;
  // PressTargetAt climbs from the graphic to its receiver, so pressing a button's background and
  // releasing over its caption still matches.
  event.releasedOverTarget = mayClick && PressTargetAt(position) == target;
  Send(*target, Kind::Up, event);
}

void EventSystem::Send(GameObject& target, Kind kind, const PointerEventData& event) {
  // Collected first: a listener may add components or hide objects while we deliver.
  receivers_.clear();
  for (const Ref<Component>& component : Component::LiveComponentsOf(target)) {
    if (auto* receiver = dynamic_cast<PointerReceiver*>(component.get())) receivers_.emplace_back(*receiver);
  }
  for (const Ref<PointerReceiver>& ref : receivers_) {
    PointerReceiver* receiver = ref.get();
    // Checked again just before each call, since an earlier receiver in this loop may have
    // destroyed or disabled this one.
    if (!receiver || !receiver->isActiveAndEnabled()) continue;
    switch (kind) {
      case Kind::Down:
        receiver->OnPointerDown(event);
        break;
      case Kind::Drag:
        receiver->OnDrag(event);
        break;
      case Kind::Up:
        receiver->OnPointerUp(event);
        break;
    }
  }
}

}  // namespace platform
