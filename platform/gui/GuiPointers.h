#pragma once

#include <functional>
#include <vector>

#include "core/Vector2.h"
#include "platform/gui/GuiControlId.h"
#include "platform/ui/Rect.h"

namespace platform {

class Input;

/// Which GUI control each pointer holds: the mouse (button 0, while no finger is down) and
/// every finger on its own. Updated once per frame before the GUI's passes, so every pass
/// of a frame gets the same answers.
///
/// A press goes to the topmost target under it among the last frame's (what the player
/// saw), and stays with that control until its pointer lifts or is cancelled, whatever
/// other pointers do, or until a frame does not draw the control. Positions are GUI
/// pixels (top-left, y down).
class GuiPointers {
 public:
  static constexpr int kMouse = -1;

  /// Something the last frame showed that takes presses: a control, or (with an invalid
  /// id) a window's face, which takes the presses on it for nobody.
  struct Target {
    GuiControlId id;
    Rect rect;
  };

  /// Follows this frame's input. `covered` tells whether something over the GUI (an ad
  /// overlay) covers a point (screen pixels, y up): a press there goes to nobody, and a
  /// hold that ends up under it lets go.
  void Update(const Input& input, float screenHeight, const std::vector<Target>& targets,
              const std::function<bool(core::Vector2)>& covered);

  /// A pointer that went down on `id` is held over it now (over its rectangle as the last
  /// frame showed it, so every pass of this frame gets the same answer).
  bool Held(GuiControlId id) const;
  /// A pointer that went down on `id` lifted over it this frame.
  bool Released(GuiControlId id) const;
  /// A mouse (the device has one; no finger down, no button held) is over `rect`.
  bool Hovers(const Rect& rect) const;

  /// Lets go of everything (the GUI lost its input).
  void Clear() { holds_.clear(); }
  /// Lets go of `owner`'s controls without a click: the component is gone, and a new one
  /// made at its address must not inherit its presses.
  void Forget(const void* owner);

 private:
  enum class State { Held, Released, Cancelled };
  struct Hold {
    int pointer = kMouse;
    GuiControlId id;  // invalid: pressed on nothing of the GUI's
    core::Vector2 position;
    State state = State::Held;
    bool over = false;  // over its control's last rectangle
  };

  Hold* Find(int pointer);
  void Press(int pointer, core::Vector2 position, const std::vector<Target>& targets, bool covered);
  static GuiControlId TargetAt(core::Vector2 position, const std::vector<Target>& targets);

  std::vector<Hold> holds_;
  core::Vector2 mouse_;
  bool mouseFree_ = false;  // the mouse hovers: no finger is down and button 0 is up
};

}  // namespace platform
