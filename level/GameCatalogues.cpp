#include "level/GameCatalogues.h"

#include "vehicle/CarCatalogue.h"

GameCatalogues::GameCatalogues()
    : levels_(LevelCatalogue::LoadShipped()),
      cars_(std::make_unique<CarPrefabs>(CarPrefabs::Build(CarCatalogue::LoadShipped().cars, clips_))) {}

const GameCatalogues& GameCatalogues::Shared() {
  static const GameCatalogues catalogues;
  return catalogues;
}
