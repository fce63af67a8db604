#pragma once

#include <cstdint>
#include <vector>

#include "core/Vector3.h"
#include "platform/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace platform {

/// A contact between two colliders that began in a step, waiting to be told to them.
struct ContactEvent {
  std::uint64_t key = 0;  ///< the pair's key; a step's events are told in its order
  Ref<Collider> first;    ///< the lower id
  Ref<Collider> second;
  bool trigger = false;
  core::Vector3 relativeVelocity;    ///< first's minus second's (m/s)
  core::Vector3 impulse;             ///< on first (N s)
  std::vector<ContactPoint> points;  ///< as first sees them
};

}  // namespace platform
