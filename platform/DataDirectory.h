#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

/// The game's data folder (car and level catalogues, clips, font).
///
/// The environment variable PARKING_DATA_DIR wins when it is set and not empty, so an
/// installed game or a test can point elsewhere; otherwise it is the source tree's data/
/// folder, fixed when the game was built (PARKING_DEFAULT_DATA_DIR).
std::filesystem::path GameDataDirectory();

/// A file inside the game's data folder, e.g. GameDataFile("cars.json").
std::filesystem::path GameDataFile(std::string_view relativePath);

}  // namespace platform
