#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

/// Drifts its object after a target's position and takes up the target's orientation
/// every second frame, so the turn reads as a gentle stepping rather than a rigid lock.
/// Holds still without a target.
class follow : public platform::Component {
 public:
  platform::Ref<platform::GameObject> target;
  core::Vector3 pos;  ///< the target's last sampled world position
  core::Vector3 ang;  ///< the target's last sampled world Euler angles (degrees)
  int count = 0;      ///< frames since the orientation was last copied

 protected:
  void Update() override;
};
