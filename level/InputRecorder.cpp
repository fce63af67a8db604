/*
 * Turns what the player does into `RecordedInput` entries on the shared recording. Enabling
 * subscribes one small handler per event of the car controller and the revive panel, and each
 * handler passes its kind to `Note`, which stamps it with frame and step. The virtual axes are
 * polled in `LateUpdate` instead, and only a changed value is written. Without a recording set,
 * nothing is stored.
 */
#include "level/InputRecorder.h"

#include "level/RevivePanel.h"
#include "platform/Engine.h"
#include "platform/input/VirtualInput.h"
#include "vehicle/SimpleCarController.h"

void InputRecorder::OnEnable() {
  SimpleCarController::OnApplyAccel.Add({this, &InputRecorder::GasDown});
  SimpleCarController::OnStopAccel.Add({this, &InputRecorder::GasUp});
  SimpleCarController::OnApplyBreak.Add({this, &InputRecorder::BrakeDown});
  SimpleCarController::OnStopBreak.Add({this, &InputRecorder::BrakeUp});
  SimpleCarController::ToggleGear.Add({this, &InputRecorder::Gear});
  RevivePanel::OnDeclined.Add({this, &InputRecorder::Decline});
  RevivePanel::OnVideoAsked.Add({this, &InputRecorder::Revive});
}

// Mirrors `OnEnable` pair by pair: the events are static and can outlive this component, so a
// binding left behind would still point at it.
void InputRecorder::OnDisable() {
  SimpleCarController::OnApplyAccel.Remove({this, &InputRecorder::GasDown});
  SimpleCarController::OnStopAccel.Remove({this, &InputRecorder::GasUp});
  SimpleCarController::OnApplyBreak.Remove({this, &InputRecorder::BrakeDown});
  SimpleCarController::OnStopBreak.Remove({this, &InputRecorder::BrakeUp});
  SimpleCarController::ToggleGear.Remove({this, &InputRecorder::Gear});
  RevivePanel::OnDeclined.Remove({this, &InputRecorder::Decline});
  RevivePanel::OnVideoAsked.Remove({this, &InputRecorder::Revive});
}

void InputRecorder::Note(RecordedInput::Kind kind) {
  if (!recording) return;
  RecordedInput input;
  // Counted from when the play scene was asked for: at frame 130 with `framesBefore` 30, the entry
  // says 100.
  input.frame = engine().time().frameCount() - framesBefore;
  input.step = engine().time().fixedStepCount() - stepsBefore;
  input.kind = kind;
  recording->inputs.push_back(std::move(input));
}

void InputRecorder::NoteAxis(const char* name, float& last) {
  const float value = engine().virtualInput().GetAxis(name);
  // `last` starts at 0, so an axis resting at 0 writes nothing until it first moves.
  if (value == last || !recording) return;
  last = value;
  RecordedInput input;
  input.frame = engine().time().frameCount() - framesBefore;
  input.step = engine().time().fixedStepCount() - stepsBefore;
  input.kind = RecordedInput::Kind::Axis;
  input.axis = name;
  input.value = value;
  recording->inputs.push_back(std::move(input));
}

void InputRecorder::LateUpdate() {
  // Sampled at the end of the frame: the values the car read this frame.
  NoteAxis("Vertical", lastVertical_);
  NoteAxis("Horizontal", lastHorizontal_);
  // Refreshed every frame, so the end frame is up to date whenever the scene stops.
  if (recording) recording->endFrame = engine().time().frameCount() - framesBefore;
}
