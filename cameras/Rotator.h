#pragma once

#include "platform/Component.h"

/// Spins its object about its own three axes at fixed rates (a coin that catches the
/// light).
class Rotator : public platform::Component {
 protected:
  void Update() override;
};
