/*
 * Builds the car prefabs from the settings and the clip library, which is declared first so that
 * it exists before they do.
 */
#include "level/GameCatalogues.h"

#include <utility>

#include "vehicle/CarCatalogue.h"

GameCatalogues::GameCatalogues(LevelCatalogue levels, const std::vector<CarSettings>& cars)
    : levels_(std::move(levels)), cars_(std::make_unique<CarPrefabs>(CarPrefabs::Build(cars, clips_))) {}

const GameCatalogues& GameCatalogues::Shared() {
  static const GameCatalogues catalogues(LevelCatalogue::LoadShipped(), CarCatalogue::LoadShipped().cars);
  return catalogues;
}
