#pragma once

#include <memory>

#include "level/LevelCatalogue.h"
#include "platform/audio/ClipLibrary.h"
#include "vehicle/CarPrefabs.h"

/// The level and car catalogues, read from the data folder once per run and shared by every
/// play scene (a reload must not read 150 level files again).
class GameCatalogues {
 public:
  /// The shipped catalogues, loaded on first use.
  static const GameCatalogues& Shared();

  const LevelCatalogue& levels() const { return levels_; }
  const CarPrefabs& cars() const { return *cars_; }

 private:
  GameCatalogues();
  platform::ClipLibrary clips_;
  LevelCatalogue levels_;
  std::unique_ptr<CarPrefabs> cars_;
};
