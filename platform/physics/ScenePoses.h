#pragma once

// Private to platform/physics/: poses of objects and shapes as Bullet takes them.

#include <LinearMath/btTransform.h>

#include "core/Vector3.h"
#include "platform/Transform.h"
#include "platform/physics/BulletConversions.h"

namespace platform {

inline btTransform PoseOf(const Transform& transform) { return ToBullet(transform.rotation(), transform.position()); }

// A shape's pose in the compound: its pose in the body's frame, moved so that the centre of
// mass is the compound's origin.
inline btTransform Shifted(const btTransform& inBody, const core::Vector3& centerOfMass) {
  btTransform shifted = inBody;
  shifted.setOrigin(inBody.getOrigin() - ToBullet(centerOfMass));
  return shifted;
}

}  // namespace platform
