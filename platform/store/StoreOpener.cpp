#include "platform/store/StoreOpener.h"

#include <pwd.h>
#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/Log.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotSaved =
    "; progress will not be saved this session. Close any other copy of the game, check the folder's permissions, "
    "or start the game with --save-dir DIR";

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

struct Aside {
  fs::path keptAs;    ///< where the file (or its first companion) went
  std::string error;  ///< why not, when nothing could be moved
};

/// Renames the file and its companions to one free "<file>.corrupt-<stamp>[-n]" name.
Aside MoveAside(const fs::path& file, std::chrono::system_clock::time_point now) {
  const fs::path base = WithSuffix(file, ".corrupt-" + TimeStamp(now));
  fs::path target;
  for (int counter = 1; counter <= 1000 && target.empty(); ++counter) {
    const fs::path candidate = counter == 1 ? base : WithSuffix(base, "-" + std::to_string(counter));
    bool taken = false;
    for (std::string_view suffix : FileSuffixes()) taken = taken || Exists(WithSuffix(candidate, suffix));
    if (!taken) target = candidate;
  }
  if (target.empty()) return {{}, "no free name beside it"};

  Aside aside;
  for (std::string_view suffix : FileSuffixes()) {
    const fs::path from = WithSuffix(file, suffix);
    if (!Exists(from)) continue;
    const fs::path to = WithSuffix(target, suffix);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return {{}, "cannot rename " + from.string() + ": " + ec.message()};
    if (aside.keptAs.empty()) aside.keptAs = to;
  }
  return aside;
}

std::unique_ptr<KeyValueStore> InMemory(const std::string& line) {
  Log::Error(line);
  return std::make_unique<MemoryKeyValueStore>();
}

}  // namespace

fs::path DefaultSaveDirectory(std::string_view applicationId) {
  assert(!applicationId.empty() && applicationId.find('/') == std::string_view::npos);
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

  SqliteKeyValueStore::OpenResult opened = SqliteKeyValueStore::Open(file);
  if (opened.status == SqliteOpenStatus::NotAStore) {
    const auto now = options.clock ? options.clock() : std::chrono::system_clock::now();
    const Aside aside = MoveAside(file, now);
    const std::string problem = "[Store] " + file.string() + " is not a readable save (" + opened.reason + ")";
    if (!aside.error.empty())
      return InMemory(problem + " and could not be kept aside (" + aside.error + ")" + std::string(kNotSaved));
    Log::Error(problem + "; kept it as " + aside.keptAs.string() + "; starting from defaults");
    opened = SqliteKeyValueStore::Open(file);
  }
  if (opened.status != SqliteOpenStatus::Opened) {
    return InMemory("[Store] cannot use " + file.string() + " (" + opened.reason + ")" + std::string(kNotSaved));
  }
  return std::move(opened.store);
}

}  // namespace platform
