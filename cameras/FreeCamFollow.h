#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

/// Turns a pivot by one-finger drags that are not on the interface: freely about the
/// vertical, only a few degrees up or down, never rolled. Any raycast-target graphic under
/// the pointer counts as interface, a clear full-screen image too, so a screen that wants
/// these drags leaves its backgrounds out of the raycast. A mouse alone does not turn it.
class FreeCamFollow : public platform::Component {
 public:
  /// The rig that woke last; never cleared.
  static platform::Ref<FreeCamFollow> instance;

  float speed = 1.5f;  ///< turn per unit of pointer movement (degrees)

 private:
  float X = 0;  // pitch last applied (degrees)
  float Y = 0;  // yaw last applied (degrees)

 public:
  /// The pivot that turns.
  platform::Ref<platform::Transform> ObjectToRotate;

  /// The pointer is over a widget or panel of a live canvas.
  bool IsPointerOverUIObject() const;

  float Pitch() const { return X; }
  float Yaw() const { return Y; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
