#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
}

/// Shows other objects for as long as its own object is shown: the garage's 3D corner
/// lives only while the garage screen is up.
class ShowsAlongside : public platform::Component {
 public:
  std::vector<platform::GameObject*> shows;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
