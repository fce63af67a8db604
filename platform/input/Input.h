#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/Screen.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace platform {

class InputSource;

/// This frame's input: touches, the pointer and its buttons, keys, named axes and tilt.
///
/// `BeginFrame` polls the source and builds the state every component reads during the
/// frame. Each button, key and finger changes at most once per frame: when a device
/// reports a press and its release between two frames, the press shows in this frame and
/// the release in the next, so a quick tap is never lost. Later events of that button,
/// key or finger (and, for the pointer, later pointer events of any kind) wait for the
/// next frame in their original order.
///
/// A touch also drives the primary pointer, like a phone: a finger that goes down while no
/// finger holds the pointer moves it there and holds button 0 until that finger lifts.
///
/// Named axes:
/// - "Mouse X", "Mouse Y": pointer movement since the last frame, in pixels × 0.1
///   (`kPointerAxisPerPixel`), whether a mouse or the pointer's finger moved it;
/// - "Mouse ScrollWheel": wheel notches this frame × 0.1 (`kScrollAxisPerNotch`);
/// - "Horizontal", "Vertical": digital from the keys (right arrow or D minus left arrow or
///   A; up arrow or W minus down arrow or S): -1, 0 or 1, with opposite keys cancelling.
///   When the keys read 0 an axis value reported by the source (a joystick) shows instead;
/// - any other name: the last value the source reported for it, 0 before that.
/// Positions are screen pixels, origin bottom-left, y up, clamped into the screen.
class Input {
 public:
  static constexpr int kMouseButtonCount = 3;
  static constexpr float kPointerAxisPerPixel = 0.1f;
  static constexpr float kScrollAxisPerNotch = 0.1f;

  Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input();

  /// Replaces the device backend; held keys, buttons and fingers carry over until the new
  /// source releases them.
  void SetSource(std::unique_ptr<InputSource> source);
  InputSource* source() const { return source_.get(); }

  /// Polls the source and computes this frame's state (engine phase 1).
  void BeginFrame(const Screen& screen);

  // Touches, in the order the fingers went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// `index` from 0 to touchCount() - 1.
  const Touch& GetTouch(int index) const;
  /// The touch of the finger with this id, or nullptr when that finger is not on the screen.
  const Touch* FindTouchById(int fingerId) const;

  // The primary pointer.
  core::Vector2 mousePosition() const { return pointer_; }
  /// Pointer movement since the last frame (pixels).
  core::Vector2 mouseDelta() const { return pointerDelta_; }
  /// Wheel notches this frame.
  float mouseScrollDelta() const { return scroll_; }
  /// `button`: 0 primary, 1 secondary, 2 middle; other values read false.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  /// The named axis (see the class comment); never allocates.
  float GetAxis(std::string_view name) const;

  bool GetKey(Key key) const { return keyHeld_.test(Index(key)); }
  bool GetKeyDown(Key key) const { return keyDown_.test(Index(key)); }
  bool GetKeyUp(Key key) const { return keyUp_.test(Index(key)); }
  bool anyKey() const { return keyHeld_.any(); }

  /// The device's acceleration (g); zero without a sensor.
  core::Vector3 acceleration() const { return acceleration_; }

  bool touchSupported() const;
  bool mousePresent() const;

 private:
  static constexpr int kNoFinger = -1;

  struct TrackedTouch {
    Touch touch;
    core::Vector2 frameStart;  // where the finger was when the frame began
    bool changed = false;      // began, ended or was cancelled this frame
  };

  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  void StartFrame(const Screen& screen);
  /// Applies one event, or returns false when it must wait for the next frame.
  bool Apply(const InputEvent& event);
  bool ApplyTouch(const InputEvent& event);
  bool ApplyPointer(const InputEvent& event);
  bool ApplyKey(const InputEvent& event);
  void ReleaseEverything();
  void FinishTouches();
  TrackedTouch* FindTouch(int finger);
  core::Vector2 Clamp(core::Vector2 position) const;
  void MovePointer(core::Vector2 to);
  void SetButton(int button, bool held);
  float KeyAxis(Key positive, Key positiveAlt, Key negative, Key negativeAlt) const;
  float SourceAxis(std::string_view name) const;

  std::unique_ptr<InputSource> source_;
  InputEvents events_;   // this frame's batch (kept for its capacity)
  InputEvents carried_;  // events held back for the next frame
  std::vector<TrackedTouch> touches_;
  int primaryFinger_ = kNoFinger;
  int screenWidth_ = 0;
  int screenHeight_ = 0;

  core::Vector2 pointer_;
  core::Vector2 pointerDelta_;
  bool pointerChanged_ = false;  // a button changed: later pointer events wait
  std::array<bool, kMouseButtonCount> buttonHeld_{};
  std::array<bool, kMouseButtonCount> buttonDown_{};
  std::array<bool, kMouseButtonCount> buttonUp_{};
  float scroll_ = 0;

  std::bitset<kKeyCount> keyHeld_;
  std::bitset<kKeyCount> keyDown_;
  std::bitset<kKeyCount> keyUp_;
  std::bitset<kKeyCount> keyChanged_;

  std::vector<std::pair<std::string, float>> sourceAxes_;
  core::Vector3 acceleration_;
};

}  // namespace platform
