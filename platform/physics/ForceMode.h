#pragma once

namespace platform {

/// How a force given to a rigid body is applied.
enum class ForceMode {
  Force,           ///< continuous force (N), integrated over the step; depends on mass
  Impulse,         ///< instant impulse (N s); depends on mass
  Acceleration,    ///< continuous acceleration (m/s²); ignores mass
  VelocityChange,  ///< instant velocity change (m/s); ignores mass
};

}  // namespace platform
