#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vehicle/CarSettings.h"

/// The outcome of reading the car file: every car, or the one error line that was logged.
struct [[nodiscard]] CarCatalogueLoad {
  std::vector<CarSettings> cars;  ///< empty when the file was refused
  std::string error;              ///< the logged line; empty when the file was good

  bool ok() const { return error.empty(); }
};

/// Reads and checks the car file (data/cars.json).
///
/// The file is an object with a "cars" array of at least one car; each car has the
/// sections "body", "cabin", "wheels", "controller", "colors" and "garage" (see
/// data/cars.json for the units). From the second car on, every car costs more than
/// the one before it. A file is taken whole or not at all: the first problem
/// found is logged as one "[Cars]" error line naming the file, the car (index and name)
/// and the field, and the result carries no cars. Keys starting with "_" are notes for
/// the people editing the file and are skipped; any other unknown key is refused, so a
/// misspelt optional value cannot go unnoticed.
class CarCatalogue {
 public:
  /// The car file's name inside the game's data folder.
  static constexpr std::string_view kFileName = "cars.json";

  /// Reads and checks a car file. Never throws.
  [[nodiscard]] static CarCatalogueLoad Load(const std::filesystem::path& file);
  /// Checks car data already in memory; `fileLabel` names it in the error line.
  [[nodiscard]] static CarCatalogueLoad Parse(std::string_view text, std::string_view fileLabel);
  /// The shipped cars: cars.json in the game's data folder.
  [[nodiscard]] static CarCatalogueLoad LoadShipped();
};
