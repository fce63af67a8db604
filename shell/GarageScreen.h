#pragma once

#include <vector>

#include "core/CarData.h"

namespace platform {
class Engine;
class UiFactory;
}  // namespace platform
class MainMenuManager;

/// Builds the garage: its screen ("GarageCanvas": the stat bars, the arrows "CarPrevious"
/// and "CarNext", the price block with "BuyCar", "UnlockCarByVideo", "GarageNext" to drive
/// and the back button) and the lit corner the car stands in (a floor, walls, the car and
/// a camera drawing behind the screen), shown only while the screen is. `cars` are the
/// garage's records, in car number order.
void BuildGarage(platform::UiFactory& ui, platform::Engine& engine, MainMenuManager& menu,
                 const std::vector<core::CarData>& cars);
