#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
}

/// Hides other objects every time its own object is shown: a panel that takes another's
/// place. The level-complete panel ends the parking bar this way, so the finished bar does
/// not show at the panel's edge.
class HidesWhenShown : public platform::Component {
 public:
  std::vector<platform::GameObject*> hides;

 protected:
  void OnEnable() override;
};
