#pragma once

#include <memory>

#include "level/InputRecording.h"
#include "platform/Component.h"

/// Writes down what the player does in the play scene: every pedal press and release and
/// gear press (whoever made them: a finger, the keyboard, the autopilot), a declined revive
/// offer, and every change of the virtual axes, each with its frame and physics step.
class InputRecorder : public platform::Component {
 public:
  /// Where the inputs go; it outlives the scene.
  std::shared_ptr<InputRecording> recording;
  /// Frames and physics steps the run took before the play scene was asked for (the ads'
  /// start-up); a recording counts from there.
  long long framesBefore = 0;
  long long stepsBefore = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Note(RecordedInput::Kind kind);
  void GasDown() { Note(RecordedInput::Kind::GasDown); }
  void GasUp() { Note(RecordedInput::Kind::GasUp); }
  void BrakeDown() { Note(RecordedInput::Kind::BrakeDown); }
  void BrakeUp() { Note(RecordedInput::Kind::BrakeUp); }
  void Gear() { Note(RecordedInput::Kind::Gear); }
  void Decline() { Note(RecordedInput::Kind::DeclineRevive); }
  void Revive() { Note(RecordedInput::Kind::Revive); }
  void NoteAxis(const char* name, float& last);

  float lastVertical_ = 0;
  float lastHorizontal_ = 0;
};
