#pragma once

namespace platform {

/// Surface response of a collider.
struct PhysicMaterial {
  float friction = 0.6f;  ///< Coulomb friction coefficient
  float bounciness = 0;   ///< restitution, 0 to 1
};

}  // namespace platform
