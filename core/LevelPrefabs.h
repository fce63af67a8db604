#pragma once

#include <vector>

#include "core/Prefab.h"

namespace core {

/// The level catalogue: level templates in play order, indexed by level index.
/// Each template has the car's spawn point as its first child and holds one object
/// tagged "Finish_Point".
struct LevelPrefabs {
  std::vector<PrefabRef> Levels;
};

}  // namespace core
