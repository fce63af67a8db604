#pragma once

#include <vector>

#include "core/Vector2.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class PointerReceiver;

/// Hands the pointer and the fingers to the widgets of the live canvases.
///
/// `Process` runs in phase 1, right after the input is polled. Each finger presses on its
/// own (one holds the gas pedal while another steers); the mouse presses with button 0
/// while no finger is on the screen (a finger also drives the pointer, so it is not
/// counted twice). A press hit-tests the topmost live raycast-target graphic: higher
/// canvas sort order first, then within a canvas whatever draws last (later siblings,
/// children over parents). See `PointerReceiver` for who gets the press; drags and the
/// release go to the same object, and a release over that same object is a click.
///
/// `Process` also starts the virtual input layer's frame, so virtual button edges line up
/// with the pointer events that usually set them.
class EventSystem {
 public:
  explicit EventSystem(Engine& engine);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;
  ~EventSystem();

  void Process();

  /// The primary pointer is over a raycast-target graphic or a GUI control (so a drag
  /// there is not meant for the camera).
  bool IsPointerOverUI() const;
  bool IsPointerOverUI(core::Vector2 screenPosition) const;
  /// The topmost live raycast-target graphic at the point, or null. Canvases under the
  /// immediate-mode GUI are not reached where one of its controls or windows is shown.
  Graphic* Raycast(core::Vector2 screenPosition) const;
  /// The same, among the canvases sorted above `sortOrder` only.
  Graphic* RaycastOver(int sortOrder, core::Vector2 screenPosition) const;
  /// The object a press at the point would go to (what a finger there would press), or
  /// null. A widget is within reach when this is the widget itself: nothing shown above
  /// it, in any canvas, covers that point.
  GameObject* PressTargetAt(core::Vector2 screenPosition) const;

  /// The object a pointer holds pressed (`PointerEventData::kMousePointerId` for the
  /// mouse, the finger id for a finger), or null.
  GameObject* pressedObject(int pointerId) const;

  /// Live canvases, back to front (the order to draw them in).
  const std::vector<Canvas*>& canvasesInDrawOrder() const;

  // Called by `Canvas` as it is enabled and disabled.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

 private:
  struct Press {
    int pointerId = 0;
    Ref<GameObject> target;  // empty: pressed on nothing that answers, or dropped
    core::Vector2 pressPosition;
  };

  Press* FindPress(int pointerId);
  void Begin(int pointerId, core::Vector2 position);
  void Drag(int pointerId, core::Vector2 position, core::Vector2 delta);
  void End(int pointerId, core::Vector2 position, bool mayClick);
  void DropDeadTargets();
  void EndVanishedPointers();
  enum class Kind { Down, Drag, Up };
  void Send(GameObject& target, Kind kind, const PointerEventData& event);

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
  mutable std::vector<Canvas*> drawOrder_;
  std::vector<Press> presses_;
  std::vector<Ref<PointerReceiver>> receivers_;  // scratch for one delivery
};

}  // namespace platform
