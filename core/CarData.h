#pragma once

#include "core/Prefab.h"

namespace core {

/// One car of the garage. The four stats are display fractions for the garage's bars;
/// no driving code reads them (the real tuning lives on the car's template).
struct CarData {
  PrefabRef carPrefab;      ///< the car shown in the garage
  float maxSpeed = 1;       ///< fill fraction of the speed bar (0 to 1)
  float maxSteerAngle = 1;  ///< fill fraction of the steering bar (0 to 1)
  float maxBrake = 1;       ///< fill fraction of the brake bar (0 to 1)
  float maxNos = 1;         ///< fill fraction of the boost bar (0 to 1)
  int carPrice = 6000;      ///< price (coins)
};

}  // namespace core
