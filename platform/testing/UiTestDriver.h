#pragma once

#include "core/Vector2.h"

namespace platform {

class Engine;
class GameObject;
class ScriptedInputSource;

/// Presses widgets the way a player does, through the scripted input source, the input
/// state and the event system, so a test exercises the real pointer path.
///
/// The queue methods only queue (the press happens in the next frame); `Click` and `Tap`
/// run the frames themselves.
class UiTestDriver {
 public:
  /// Uses the engine's scripted input source, installing one if it has another.
  explicit UiTestDriver(Engine& engine);

  ScriptedInputSource& source() { return *source_; }

  /// The centre of a widget on the screen (pixels).
  static core::Vector2 CenterOf(const GameObject& widget);

  void PointerDownOn(const GameObject& widget);
  void PointerUpOn(const GameObject& widget);
  void TouchBeginOn(int finger, const GameObject& widget);
  void TouchEndOn(int finger, const GameObject& widget);

  /// Mouse button 0 down on the widget's centre, a frame, up there, a frame.
  void Click(const GameObject& widget);
  /// The same with a finger.
  void Tap(int finger, const GameObject& widget);

 private:
  Engine& engine_;
  ScriptedInputSource* source_;
};

}  // namespace platform
