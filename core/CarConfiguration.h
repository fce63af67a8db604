#pragma once

#include <vector>

#include "core/Prefab.h"

namespace core {

/// The car catalogue: drivable car templates, indexed by car number.
struct CarConfiguration {
  std::vector<PrefabRef> Cars;
};

}  // namespace core
