#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
}

/// Drives the play scene from a keyboard, for desktop builds: the keys press the same
/// pedals and buttons a finger would, through the level controller's relays.
///
/// - Up arrow or W holds the gas pedal: "Vertical" reads +1 in the forward gear and -1 in
///   reverse, and goes back to 0 when let go;
/// - Down arrow or S holds the brake pedal;
/// - Left / right arrow (or A / D) steer: "Horizontal" -1 / +1, 0 when let go. Written
///   only when the keys change, so the on-screen wheel keeps working beside them;
/// - R toggles the gear, C switches to the next camera, Escape pauses, and Escape on the
///   pause panel resumes;
/// - with the car camera rig on screen, V changes its view and B held looks back, as the
///   view button and the held look-back control do.
///
/// A key acts only where a finger could: each key belongs to an on-screen control, and
/// works only while a press at that control's centre would reach it (the control is shown
/// and no panel drawn above covers it: the pause, settings or revive panel, the parking
/// bar, the end-of-level panels, the loading screen). A held key whose control is covered
/// or hidden lets go, as a finger's press ends when its pedal is hidden; it takes hold
/// again once the control is back within reach.
///
/// A control held by its key looks pressed, as under a finger (`PressedLook`).
///
/// It acts at the end of the input phase of each frame (`onInputHandled`), the point at
/// which the on-screen pedals act, so keys and fingers drive the car alike.
class KeyboardDriving : public platform::Component {
 public:
  // The controls the keys stand for (the gas pedals are the level controller's).
  platform::GameObject* brakePedal = nullptr;
  platform::GameObject* gearButton = nullptr;
  platform::GameObject* cameraButton = nullptr;
  platform::GameObject* pauseButton = nullptr;
  platform::GameObject* resumeButton = nullptr;    ///< on the pause panel
  platform::GameObject* viewButton = nullptr;      ///< a button: V clicks it
  platform::GameObject* lookBackButton = nullptr;  ///< a held area: B presses it
  /// The steering wheel and the left and right buttons; the keys steer while any is in reach.
  std::vector<platform::GameObject*> steeringControls;

  bool gasHeld() const { return gas_; }
  bool brakeHeld() const { return brake_; }
  bool lookBackHeld() const { return lookBack_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Frame();
  /// +1 in the forward gear, -1 in reverse.
  float GearSign() const;
  /// A press at the control's centre would reach the control itself.
  bool InReach(const platform::GameObject* control) const;
  bool SteeringInReach() const;
  void LetGo();
  /// Tells each control's pressed look whether its key holds it.
  void ShowKeysHeld(bool gear, bool camera, bool pause, bool view);

  bool gas_ = false;
  bool brake_ = false;
  bool lookBack_ = false;
  float steering_ = 0;  // what this component last wrote to "Horizontal"
};
