#pragma once

#include "platform/Component.h"

/// Drives the play scene from a keyboard, for desktop builds: the keys press the same
/// pedals and buttons a finger would, through the level controller's relays.
///
/// - Up arrow or W holds the gas pedal: "Vertical" reads +1 in the forward gear and -1 in
///   reverse, and goes back to 0 when let go;
/// - Down arrow or S holds the brake pedal;
/// - Left / right arrow (or A / D) steer: "Horizontal" -1 / +1, 0 when let go. Written
///   only when the keys change, so the on-screen wheel keeps working beside them;
/// - R toggles the gear, C switches to the next camera, Escape pauses.
///
/// It acts at the end of the input phase of each frame (`onInputHandled`), the point at
/// which the on-screen pedals act, so keys and fingers drive the car alike.
class KeyboardDriving : public platform::Component {
 public:
  bool gasHeld() const { return gas_; }
  bool brakeHeld() const { return brake_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Frame();
  /// +1 in the forward gear, -1 in reverse.
  float GearSign() const;
  void LetGo();

  bool gas_ = false;
  bool brake_ = false;
  float steering_ = 0;  // what this component last wrote to "Horizontal"
};
