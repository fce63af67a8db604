/*
 * Finds the game's data files: the folder is looked up anew on each call, and relative paths are
 * joined to it without checking that the file exists.
 */
#include "platform/DataDirectory.h"

#include <cstdlib>

#ifndef PARKING_DEFAULT_DATA_DIR
#error "PARKING_DEFAULT_DATA_DIR must name the data folder (set in platform/CMakeLists.txt)"
#endif

namespace platform {

std::filesystem::path GameDataDirectory() {
  if (const char* fromEnvironment = std::getenv("PARKING_DATA_DIR"); fromEnvironment && *fromEnvironment) {
    return fromEnvironment;
  }
  return PARKING_DEFAULT_DATA_DIR;
}

std::filesystem::path GameDataFile(std::string_view relativePath) {
  return GameDataDirectory() / std::filesystem::path(relativePath);
}

}  // namespace platform
