#pragma once

#include <string>
#include <vector>

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/input/Key.h"

namespace platform {

/// One raw happening from a device, in the order the device reported it.
///
/// Each kind maps onto one desktop or phone event: mouse button down/up and motion, a
/// finger down/motion/up (or its cancellation), a key down/up (repeats left out), wheel
/// movement, a joystick axis, an accelerometer reading, and the window losing focus.
/// Positions are screen pixels with the origin at the bottom-left and y up; a source that
/// reads y-down or normalised coordinates converts before it appends.
struct InputEvent {
  enum class Type {
    PointerDown,    ///< `button` went down at `position`
    PointerUp,      ///< `button` came up at `position`
    PointerMove,    ///< the pointer moved to `position`
    TouchBegin,     ///< finger `finger` touched at `position`
    TouchMove,      ///< finger `finger` moved to `position`
    TouchEnd,       ///< finger `finger` lifted at `position`
    TouchCancel,    ///< the system took finger `finger` away
    KeyDown,        ///< `key` went down
    KeyUp,          ///< `key` came up
    Scroll,         ///< the wheel turned by `value` notches (positive: away from the player)
    Axis,           ///< named axis `axis` now reads `value` (a joystick, a replay)
    Accelerometer,  ///< the device's acceleration is now `acceleration`
    FocusLost,      ///< everything held is released: keys, buttons and fingers
  };

  Type type = Type::PointerMove;
  core::Vector2 position;  ///< (pixels)
  int button = 0;          ///< 0 primary, 1 secondary, 2 middle
  int finger = 0;
  Key key = Key::None;
  float value = 0;  ///< scroll notches or the axis value
  std::string axis;
  core::Vector3 acceleration;  ///< (g)

  friend bool operator==(const InputEvent&, const InputEvent&) = default;

  static InputEvent PointerDown(core::Vector2 position, int button = 0) {
    InputEvent e;
    e.type = Type::PointerDown;
    e.position = position;
    e.button = button;
    return e;
  }
  static InputEvent PointerUp(core::Vector2 position, int button = 0) {
    InputEvent e;
    e.type = Type::PointerUp;
    e.position = position;
    e.button = button;
    return e;
  }
  static InputEvent PointerMove(core::Vector2 position) {
    InputEvent e;
    e.type = Type::PointerMove;
    e.position = position;
    return e;
  }
  static InputEvent Touch(Type type, int finger, core::Vector2 position) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.position = position;
    return e;
  }
  static InputEvent KeyEvent(Type type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
  }
  static InputEvent Scroll(float notches) {
    InputEvent e;
    e.type = Type::Scroll;
    e.value = notches;
    return e;
  }
  static InputEvent AxisValue(std::string axis, float value) {
    InputEvent e;
    e.type = Type::Axis;
    e.axis = std::move(axis);
    e.value = value;
    return e;
  }
  static InputEvent Accelerometer(core::Vector3 acceleration) {
    InputEvent e;
    e.type = Type::Accelerometer;
    e.acceleration = acceleration;
    return e;
  }
  static InputEvent FocusLost() {
    InputEvent e;
    e.type = Type::FocusLost;
    return e;
  }
};

/// The raw events of one frame, oldest first.
using InputEvents = std::vector<InputEvent>;

}  // namespace platform
