/*
 * Builds a car's ownership key: car 3 gives "CarPurchased3".
 */
#include "progression/ProgressKeys.h"

namespace ProgressKeys {

std::string CarPurchased(int carNumber) { return std::string(CarPurchasedPrefix) + std::to_string(carNumber); }

}  // namespace ProgressKeys
