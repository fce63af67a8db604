#include "platform/store/StoreOpener.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/Assert.h"
#include "platform/Log.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SaveLock.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotSaved =
    "; progress made in this run is not saved. Close any other copy of the game, check the folder's permissions "
    "and free disk space, or start the game with --save-dir DIR";
constexpr std::string_view kHeldElsewhere =
    "; progress made in this run is not saved. Close the other copy and start this one again to keep playing on the "
    "save, or give this one its own with --save-dir DIR";

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

/// The file and the companions SQLite keeps beside it: "", "-wal", "-shm", "-journal".
std::vector<std::string_view> FileSuffixes() {
  std::vector<std::string_view> suffixes{""};
  suffixes.insert(suffixes.end(), SqliteKeyValueStore::kCompanionSuffixes.begin(),
                  SqliteKeyValueStore::kCompanionSuffixes.end());
  return suffixes;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string TimeStamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

/// A free "<file>.corrupt-<stamp>[-n]" name: neither it nor any of its companions exists.
fs::path FreeAsideName(const fs::path& file, std::chrono::system_clock::time_point now) {
  const fs::path base = WithSuffix(file, ".corrupt-" + TimeStamp(now));
  for (int counter = 1; counter <= 1000; ++counter) {
    const fs::path candidate = counter == 1 ? base : WithSuffix(base, "-" + std::to_string(counter));
    bool taken = false;
    for (std::string_view suffix : FileSuffixes()) taken = taken || Exists(WithSuffix(candidate, suffix));
    if (!taken) return candidate;
  }
  return {};
}

struct Aside {
  fs::path keptAs;    ///< where the file (or its first companion) went
  std::string error;  ///< why not, when nothing could be kept
};

enum class AsideBy { Moving, Copying };

/// Puts the file and its companions under one free aside name. Moving renames them all;
/// copying leaves the save in place and skips the -shm index, which SQLite rebuilds from
/// the log.
Aside PutAside(const fs::path& file, std::chrono::system_clock::time_point now, AsideBy how) {
  const fs::path target = FreeAsideName(file, now);
  if (target.empty()) return {{}, "no free name beside it"};
  Aside aside;
  for (std::string_view suffix : FileSuffixes()) {
    const fs::path from = WithSuffix(file, suffix);
    if ((how == AsideBy::Copying && suffix == "-shm") || !Exists(from)) continue;
    const fs::path to = WithSuffix(target, suffix);
    std::error_code ec;
    if (how == AsideBy::Moving) {
      fs::rename(from, to, ec);
    } else {
      fs::copy_file(from, to, ec);
    }
    const char* verb = how == AsideBy::Moving ? "cannot rename " : "cannot copy ";
    if (ec) return {{}, verb + from.string() + ": " + ec.message()};
    if (aside.keptAs.empty()) aside.keptAs = to;
  }
  return aside;
}

/// A key as it can go in a log line: bytes outside printable ASCII as \xNN.
std::string Printable(std::string_view key) {
  std::string text;
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      text += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      text += escaped;
    }
  }
  return text;
}

/// Copies the save aside and drops its bad rows from the live file, one line per key.
void DropBadRows(SqliteKeyValueStore& store, const std::vector<BadRow>& rows,
                 std::chrono::system_clock::time_point now) {
  const fs::path& file = store.File();
  const Aside aside = PutAside(file, now, AsideBy::Copying);
  const std::string error = aside.error.empty() ? store.DropRows(rows) : "could not keep a copy aside: " + aside.error;
  for (const BadRow& row : rows) {
    const std::string what =
        "[Store] " + file.string() + ": the row \"" + Printable(row.key) + "\" is left out (" + row.reason + ")";
    if (error.empty()) {
      Log::Error(what + "; dropped it from the save, the file as it was is kept as " + aside.keptAs.string());
    } else {
      Log::Error(what + "; it stays in the file (" + error + ")");
    }
  }
}

std::unique_ptr<KeyValueStore> InMemory(const std::string& line) {
  Log::Error(line);
  return std::make_unique<MemoryKeyValueStore>();
}

/// Plays on a copy in memory of what the save holds, after one line that starts with
/// `why` and says that this run's progress is not saved. Null, with nothing logged, when
/// the save cannot be read; readReason then says why.
std::unique_ptr<KeyValueStore> ReadOnlyCopy(const fs::path& file, const std::string& why, std::string_view notSaved,
                                            std::string& readReason) {
  SaveContents contents = SqliteKeyValueStore::ReadValues(file);
  if (contents.status != SqliteOpenStatus::Opened) {
    readReason = contents.reason;
    return nullptr;
  }
  std::string left;
  if (!contents.badRows.empty()) left = " (" + std::to_string(contents.badRows.size()) + " bad rows left out)";
  Log::Error(why + "; playing on a copy of the progress in memory" + left + std::string(notSaved));
  return std::make_unique<MemoryKeyValueStore>(std::move(contents.values));
}

/// A save this run cannot write is still the player's progress: a copy of it, or
/// defaults when it cannot be read either.
std::unique_ptr<KeyValueStore> NotWritable(const fs::path& file, const std::string& reason) {
  std::string readReason;
  if (auto copy = ReadOnlyCopy(file, "[Store] " + file.string() + " can be read but not written (" + reason + ")",
                               kNotSaved, readReason)) {
    return copy;
  }
  const std::string also = readReason == reason ? "" : "; " + readReason;
  return InMemory("[Store] cannot use " + file.string() + " (" + reason + also + "); starting from defaults" +
                  std::string(kNotSaved));
}

}  // namespace

fs::path DefaultSaveDirectory(std::string_view applicationId) {
  PARKING_ASSERT(!applicationId.empty() && applicationId.find('/') == std::string_view::npos,
                 "the save folder was asked for with an empty application id or one holding a '/'");
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // The XDG base directory rules ignore a relative path.
  if (dataHome != nullptr && dataHome[0] == '/') return fs::path(dataHome) / applicationId;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return {};
  return fs::path(home) / ".local" / "share" / applicationId;
}

fs::path SaveFilePath(const StoreOptions& options) {
  const fs::path directory =
      options.saveDirectory.empty() ? DefaultSaveDirectory(options.applicationId) : options.saveDirectory;
  return directory.empty() ? fs::path() : directory / options.fileName;
}

std::unique_ptr<KeyValueStore> OpenStore(const StoreOptions& options) {
  const fs::path file = SaveFilePath(options);
  if (file.empty())
    return InMemory("[Store] no save folder: neither XDG_DATA_HOME nor HOME is set" + std::string(kNotSaved));
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    return InMemory("[Store] cannot create the save folder " + file.parent_path().string() + " (" + ec.message() + ")" +
                    std::string(kNotSaved));
  }

  // The lock comes first: only its holder creates, repairs or moves the save.
  SaveLock lock = SaveLock::TryTake(WithSuffix(file, ".lock"));
  if (lock.status() == SaveLock::Status::HeldElsewhere) {
    const std::string held = "[Store] another copy of the game holds the save " + file.string();
    std::string readReason;
    if (auto copy = ReadOnlyCopy(file, held, kHeldElsewhere, readReason)) return copy;
    return InMemory(held + " and it cannot be read now (" + readReason + "); starting from defaults" +
                    std::string(kHeldElsewhere));
  }
  if (lock.status() == SaveLock::Status::CannotLock) {
    return NotWritable(file, lock.Reason());
  }

  const auto now = options.clock ? options.clock() : std::chrono::system_clock::now();
  SqliteKeyValueStore::OpenResult opened = SqliteKeyValueStore::Open(file);
  if (opened.status == SqliteOpenStatus::NotAStore) {
    const Aside aside = PutAside(file, now, AsideBy::Moving);
    const std::string problem = "[Store] " + file.string() + " is not a readable save (" + opened.reason + ")";
    if (!aside.error.empty())
      return InMemory(problem + " and could not be kept aside (" + aside.error + ")" + std::string(kNotSaved));
    Log::Error(problem + "; kept it as " + aside.keptAs.string() + "; starting from defaults");
    opened = SqliteKeyValueStore::Open(file);
  }
  if (opened.status != SqliteOpenStatus::Opened) {
    // A read-only file or folder, a full disk: play on the save in memory rather than
    // from nothing.
    return NotWritable(file, opened.reason);
  }
  if (!opened.badRows.empty()) DropBadRows(*opened.store, opened.badRows, now);
  opened.store->HoldLock(std::move(lock));
  return std::move(opened.store);
}

}  // namespace platform
