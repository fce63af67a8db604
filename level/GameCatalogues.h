#pragma once

#include <memory>
#include <vector>

#include "level/LevelCatalogue.h"
#include "platform/audio/ClipLibrary.h"
#include "vehicle/CarPrefabs.h"
#include "vehicle/CarSettings.h"

/// The level and car catalogues every scene builder is handed. They are read once per run
/// and outlive every scene (a reload must not read 150 level files again), so scenes may
/// hold plain pointers into them.
class GameCatalogues {
 public:
  /// These levels and these cars (a test hands in a catalogue of two levels).
  GameCatalogues(LevelCatalogue levels, const std::vector<CarSettings>& cars);
  GameCatalogues(const GameCatalogues&) = delete;
  GameCatalogues& operator=(const GameCatalogues&) = delete;

  /// The shipped catalogues, loaded on first use: for the program's entry points, which
  /// pass them on to the scene table.
  static const GameCatalogues& Shared();

  const LevelCatalogue& levels() const { return levels_; }
  const CarPrefabs& cars() const { return *cars_; }

 private:
  platform::ClipLibrary clips_;
  LevelCatalogue levels_;
  std::unique_ptr<CarPrefabs> cars_;
};
