#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

/// A pivot that rides on the followed object, never rolls, and eases round to the
/// object's heading plus an offset: x tilts it (kept within [low, high]), y turns it
/// further about the vertical. Holds still without an object to follow.
class FollowPlayer : public platform::Component {
 public:
  /// The rig that woke last; never cleared.
  static platform::Ref<FollowPlayer> instance;

  float damping = 1;  ///< easing rate toward the wanted rotation (per second)
  /// The followed object.
  platform::Ref<platform::Transform> player;
  core::Vector3 offset;          ///< (degrees) x pitch within [low, high], y extra yaw, z always 0
  int low = 0;                   ///< lowest pitch offset (degrees)
  int high = 0;                  ///< highest pitch offset (degrees)
  core::Vector3 playerRotation;  ///< Euler angles of the last wanted rotation (degrees)

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
};
