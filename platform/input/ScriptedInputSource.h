#pragma once

#include <string>

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/input/InputSource.h"
#include "platform/input/Key.h"

namespace platform {

/// Input for tests and replays: events queued now are handed over at the next poll, in the
/// order they were queued. Nothing depends on the clock, so a script plays the same way
/// every time.
///
/// Queue one press per frame (down, run a frame, up): `Input` shows each button, key and
/// finger changing at most once per frame and holds anything later for the next one.
class ScriptedInputSource final : public InputSource {
 public:
  ScriptedInputSource() = default;

  void PointerDown(core::Vector2 position, int button = 0) {
    queued_.push_back(InputEvent::PointerDown(position, button));
  }
  void PointerMove(core::Vector2 position) { queued_.push_back(InputEvent::PointerMove(position)); }
  void PointerUp(core::Vector2 position, int button = 0) { queued_.push_back(InputEvent::PointerUp(position, button)); }
  void TouchBegin(int finger, core::Vector2 position) { Touch(InputEvent::Type::TouchBegin, finger, position); }
  void TouchMove(int finger, core::Vector2 position) { Touch(InputEvent::Type::TouchMove, finger, position); }
  void TouchEnd(int finger, core::Vector2 position) { Touch(InputEvent::Type::TouchEnd, finger, position); }
  void TouchCancel(int finger) { Touch(InputEvent::Type::TouchCancel, finger, {}); }
  void KeyDown(Key key) { queued_.push_back(InputEvent::KeyEvent(InputEvent::Type::KeyDown, key)); }
  void KeyUp(Key key) { queued_.push_back(InputEvent::KeyEvent(InputEvent::Type::KeyUp, key)); }
  /// Wheel notches; positive turns away from the player (zooms in).
  void Scroll(float notches) { queued_.push_back(InputEvent::Scroll(notches)); }
  void SetAxis(std::string name, float value) { queued_.push_back(InputEvent::AxisValue(std::move(name), value)); }
  /// The device's acceleration (g); (0, 0, -1) is a phone lying face up.
  void SetAccelerometer(core::Vector3 acceleration) { queued_.push_back(InputEvent::Accelerometer(acceleration)); }
  void LoseFocus() { queued_.push_back(InputEvent::FocusLost()); }
  void Push(InputEvent event) { queued_.push_back(std::move(event)); }

  /// Events queued and not yet polled.
  std::size_t pending() const { return queued_.size(); }

  void SetTouchSupported(bool supported) { touchSupported_ = supported; }
  void SetMousePresent(bool present) { mousePresent_ = present; }

  void Poll(InputEvents& out) override;
  bool touchSupported() const override { return touchSupported_; }
  bool mousePresent() const override { return mousePresent_; }

 private:
  void Touch(InputEvent::Type type, int finger, core::Vector2 position) {
    queued_.push_back(InputEvent::Touch(type, finger, position));
  }

  InputEvents queued_;
  bool touchSupported_ = true;
  bool mousePresent_ = true;
};

}  // namespace platform
