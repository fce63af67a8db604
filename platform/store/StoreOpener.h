#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"

namespace platform {

/// Where the player's progress lives.
struct StoreOptions {
  std::string applicationId;            ///< names the game's folder in the user's data directory
  std::filesystem::path saveDirectory;  ///< the --save-dir folder; empty: DefaultSaveDirectory(applicationId)
  std::string fileName = "progress.db";
  /// Gives the time stamped on a file kept aside; empty: the system clock.
  std::function<std::chrono::system_clock::time_point()> clock;
};

/// The game's folder in the user's data directory: $XDG_DATA_HOME/<applicationId>, or
/// ~/.local/share/<applicationId> when XDG_DATA_HOME is unset, empty or relative. Empty
/// when no home folder is known either.
[[nodiscard]] std::filesystem::path DefaultSaveDirectory(std::string_view applicationId);

/// The save file the options point at; empty when no folder is known.
[[nodiscard]] std::filesystem::path SaveFilePath(const StoreOptions& options);

/// Opens the player's progress; never returns null.
///
/// Creates the folder (with parents) when missing, then takes the save's lock
/// ("<file>.lock", see SaveLock) for as long as the store lives: one running copy of the
/// game holds the save. A file that is not a readable save (damaged, empty, another
/// program's database) is renamed aside with its -wal/-shm/-journal companions as
/// "<file>.corrupt-YYYYMMDD-HHMMSS" (local time, "-2", "-3", ... added when taken), never
/// deleted, and the game starts from defaults in a new file. A save with a few bad rows
/// is copied aside under such a name and keeps its good rows; the bad ones are dropped
/// from it with one "[Store]" line per key.
///
/// When the save is held by another copy of the game, or can be read but not written
/// (read-only file or folder, full disk), the game plays on a MemoryKeyValueStore holding
/// a copy of it: IsPersistent() is false and nothing is written. When no file can be used
/// at all (folder not creatable, file locked by another program or saved by a newer game)
/// the memory store starts from defaults. Each of these logs one "[Store]" error line
/// naming the paths and the reason.
[[nodiscard]] std::unique_ptr<KeyValueStore> OpenStore(const StoreOptions& options);

}  // namespace platform
