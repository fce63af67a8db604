#pragma once

// Private to platform/physics/: the only place where our math types meet Bullet's.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace platform {

// Both sides use the same component formulas for cross products and quaternion rotation,
// so numbers map one to one: our left-handed axes are simply Bullet's axes read as x right,
// y up, z forward.
inline btVector3 ToBullet(const core::Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline core::Vector3 FromBullet(const btVector3& v) { return core::Vector3{v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const core::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline core::Quaternion FromBullet(const btQuaternion& q) { return core::Quaternion{q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBullet(const core::Quaternion& rotation, const core::Vector3& position) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace platform
