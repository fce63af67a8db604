// Opening the player's progress: where the file lives, what happens to a file that is not
// a save (kept aside, never lost), and the memory fallback when no file can be used.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <map>

#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreOpener.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::OpenStore;
using platform::StoreOptions;
using store_test::LogCapture;
using store_test::ReadFile;
using store_test::ScopedEnv;
using store_test::TempDir;
using store_test::WithSuffix;
using store_test::WriteFile;

const auto kNow = std::chrono::system_clock::from_time_t(1798000215);
const char* const kSuffixes[] = {"", "-wal", "-shm", "-journal"};

std::string Stamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

/// Opens a database and runs the script; the caller closes it.
sqlite3* OpenDatabase(const fs::path& file, const char* script) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, script, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  return db;
}

void MakeDatabase(const fs::path& file, const char* script) { sqlite3_close(OpenDatabase(file, script)); }

/// Leaves a database in WAL mode as a crashed program leaves it: its data still in the log.
void MakeDatabaseWithItsLog(const fs::path& file, const char* script) {
  sqlite3* db = OpenDatabase(file, "PRAGMA journal_mode = WAL");
  EXPECT_EQ(sqlite3_exec(db, script, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
  EXPECT_GT(fs::file_size(WithSuffix(file, "-wal")), 0u);
}

/// Name to size and hash of the bytes of every file in the folder (none when it does not
/// exist); short enough to print when a comparison fails.
std::map<std::string, std::pair<size_t, size_t>> FilesIn(const fs::path& folder) {
  std::map<std::string, std::pair<size_t, size_t>> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = ReadFile(entry.path());
    files[entry.path().filename().string()] = {bytes.size(), std::hash<std::string>{}(bytes)};
  }
  return files;
}

bool Mentions(const std::string& line, const fs::path& path) { return line.find(path.string()) != std::string::npos; }

class StoreOpenerTest : public testing::Test {
 protected:
  StoreOptions Options(const fs::path& folder) const {
    return StoreOptions{"parking", folder, "progress.db", [] { return kNow; }};
  }
  std::unique_ptr<KeyValueStore> Open() const { return OpenStore(Options(dir_.Path())); }

  TempDir dir_;
  fs::path file_ = dir_.Path() / "progress.db";
};

struct BadFileCase {
  const char* name;
  void (*make)(const fs::path& file);
};

class BadSaveFileTest : public StoreOpenerTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSaveFileTest, IsKeptAsideWithItsCompanionsAndTheGameStartsFromDefaults) {
  GetParam().make(file_);
  std::map<std::string, std::string> before;  // suffix to bytes
  for (const char* suffix : kSuffixes) {
    if (fs::exists(WithSuffix(file_, suffix))) before[suffix] = ReadFile(WithSuffix(file_, suffix));
  }
  ASSERT_FALSE(before.empty());

  LogCapture log;
  auto store = Open();
  const fs::path aside = WithSuffix(file_, ".corrupt-" + Stamp(kNow));
  for (const auto& [suffix, bytes] : before) {
    ASSERT_TRUE(fs::exists(WithSuffix(aside, suffix))) << suffix;
    // -shm is SQLite's lock and index cache, rewritten by any reader; the rest is data.
    if (std::string(suffix) != "-shm") {
      EXPECT_EQ(ReadFile(WithSuffix(aside, suffix)), bytes) << suffix;
    }
  }
  ASSERT_EQ(log.Errors().size(), 1u);
  const std::string& line = log.Errors()[0];
  EXPECT_EQ(line.rfind("[Store] ", 0), 0u) << line;
  EXPECT_TRUE(Mentions(line, file_)) << line;
  EXPECT_TRUE(Mentions(line, WithSuffix(aside, before.begin()->first))) << line;

  ASSERT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("coins", 77);
  store.reset();
  EXPECT_EQ(Open()->GetInt("coins"), 77);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// SQLite deletes a real log found beside an empty file or beside bytes that are not a
// database; the cases with a log make sure it is kept.
const BadFileCase kBadFiles[] = {
    {"GarbageWithALog",
     [](const fs::path& file) {
       MakeDatabaseWithItsLog(file, "CREATE TABLE t(x); INSERT INTO t VALUES(1);");
       std::string bytes(3000, '\0');
       uint32_t seed = 12345;
       for (char& byte : bytes) byte = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
       WriteFile(file, bytes);
     }},
    {"EmptyFileWithALog",
     [](const fs::path& file) {
       MakeDatabaseWithItsLog(file, "CREATE TABLE t(x); INSERT INTO t VALUES(1);");
       WriteFile(file, "");
     }},
    {"TruncatedSave",
     [](const fs::path& file) {
       {
         auto opened = platform::SqliteKeyValueStore::Open(file);
         ASSERT_TRUE(opened.store) << opened.reason;
         for (int i = 0; i < 1000; ++i)
           opened.store->SetInt("CarPurchased" + std::string(40, 'x') + std::to_string(i), i);
       }
       const auto size = fs::file_size(file);
       ASSERT_GT(size, 8u * 4096u) << "needs a save of many pages";
       fs::resize_file(file, size / 2);
     }},
    {"OtherProgramsDatabaseWithItsLog",
     [](const fs::path& file) {
       MakeDatabaseWithItsLog(file,
                              "CREATE TABLE settings(name TEXT, value TEXT); "
                              "INSERT INTO settings VALUES('volume', 'loud');");
     }},
    {"OurIdWithOtherColumns",
     [](const fs::path& file) {
       MakeDatabase(file,
                    "PRAGMA application_id = 1348555339; PRAGMA user_version = 1; "
                    "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID; INSERT INTO kv VALUES('coins', 5);");
     }},
    // A log with no database would be replayed into the new file.
    {"LogWithoutTheDatabase",
     [](const fs::path& file) { WriteFile(WithSuffix(file, "-wal"), "a log left on its own"); }},
};

INSTANTIATE_TEST_SUITE_P(Store, BadSaveFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(StoreOpenerTest, ASecondBadFileInTheSameSecondGetsANumberedName) {
  LogCapture log;
  WriteFile(file_, "first bad file");
  Open().reset();
  WriteFile(file_, "second bad file");
  ASSERT_TRUE(Open()->IsPersistent());

  const fs::path aside = WithSuffix(file_, ".corrupt-" + Stamp(kNow));
  EXPECT_EQ(ReadFile(aside), "first bad file");
  EXPECT_EQ(ReadFile(WithSuffix(aside, "-2")), "second bad file");
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_TRUE(Mentions(log.Errors()[1], WithSuffix(aside, "-2"))) << log.Errors()[1];
}

/// A save folder prepared for a case.
struct Prepared {
  fs::path folder;
  fs::path named;             ///< the path the error line must name
  sqlite3* holder = nullptr;  ///< a connection kept open during the case
};

struct UnusableCase {
  const char* name;
  Prepared (*make)(const fs::path& root);
  bool needsNonRoot;  ///< root writes through permission bits
};

class UnusableSaveTest : public StoreOpenerTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableSaveTest, GameRunsInMemoryAndTouchesNothing) {
  if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
  const auto [folder, named, holder] = GetParam().make(dir_.Path());
  const auto before = FilesIn(folder);

  LogCapture log;
  auto store = OpenStore(Options(folder));
  EXPECT_FALSE(store->IsPersistent());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0].rfind("[Store] ", 0), 0u) << log.Errors()[0];
  EXPECT_TRUE(Mentions(log.Errors()[0], named)) << log.Errors()[0];
  store->SetInt("coins", 5);
  EXPECT_EQ(store->GetInt("coins"), 5);
  // Nothing moved aside, changed or created but the empty lock file every run leaves.
  auto after = FilesIn(folder);
  after.erase("progress.db.lock");
  EXPECT_EQ(after, before);
  sqlite3_close(holder);
}

const UnusableCase kUnusable[] = {
    {"FolderCannotBeCreated",
     [](const fs::path& root) {
       WriteFile(root / "plain-file", "x");
       const fs::path folder = root / "plain-file" / "save";
       return Prepared{folder, folder};
     },
     false},
    {"SaveFileIsAFolder",
     [](const fs::path& root) {
       fs::create_directories(root / "save" / "progress.db");
       return Prepared{root / "save", root / "save" / "progress.db"};
     },
     false},
    {"ReadOnlyFolder",
     [](const fs::path& root) {
       fs::create_directories(root / "save");
       fs::permissions(root / "save", fs::perms::owner_read | fs::perms::owner_exec);
       return Prepared{root / "save", root / "save" / "progress.db"};
     },
     true},
    // Kept in place for the newer game rather than moved aside.
    {"SaveOfANewerGame",
     [](const fs::path& root) {
       fs::create_directories(root / "save");
       MakeDatabase(
           root / "save" / "progress.db",
           "PRAGMA application_id = 1348555339; PRAGMA user_version = 2; CREATE TABLE kv(key TEXT PRIMARY KEY);");
       return Prepared{root / "save", root / "save" / "progress.db"};
     },
     false},
    // A good save that another program holds locked must not be taken for a damaged one.
    {"SaveLockedByAnotherProgram",
     [](const fs::path& root) {
       const fs::path file = root / "save" / "progress.db";
       fs::create_directories(file.parent_path());
       {
         auto opened = platform::SqliteKeyValueStore::Open(file);
         EXPECT_TRUE(opened.store) << opened.reason;
         opened.store->SetInt("coins", 900);
       }
       sqlite3* holder = OpenDatabase(file, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;");
       return Prepared{file.parent_path(), file, holder};
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Store, UnusableSaveTest, testing::ValuesIn(kUnusable),
                         [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

struct DirectoryCase {
  const char* name;
  std::optional<std::string> dataHome;
  std::optional<std::string> home;
  const char* expected;
};

class DefaultSaveDirectoryTest : public testing::TestWithParam<DirectoryCase> {};

TEST_P(DefaultSaveDirectoryTest, FollowsXdgDataHomeThenHome) {
  ScopedEnv dataHome("XDG_DATA_HOME", GetParam().dataHome);
  ScopedEnv home("HOME", GetParam().home);
  EXPECT_EQ(platform::DefaultSaveDirectory("parking"), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Store, DefaultSaveDirectoryTest,
    testing::Values(DirectoryCase{"DataHomeSet", "/data/xdg", "/home/player", "/data/xdg/parking"},
                    DirectoryCase{"DataHomeUnset", std::nullopt, "/home/player", "/home/player/.local/share/parking"},
                    DirectoryCase{"DataHomeEmpty", "", "/home/player", "/home/player/.local/share/parking"},
                    // Relative paths are not allowed there and are ignored.
                    DirectoryCase{"DataHomeRelative", "data/xdg", "/home/player", "/home/player/.local/share/parking"}),
    [](const testing::TestParamInfo<DirectoryCase>& info) { return std::string(info.param.name); });

TEST_F(StoreOpenerTest, MissingFoldersAreCreatedAndTheOverrideWins) {
  ScopedEnv dataHome("XDG_DATA_HOME", (dir_.Path() / "data").string());
  auto store = OpenStore(StoreOptions{"parking", {}, "progress.db", {}});
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(fs::is_regular_file(dir_.Path() / "data" / "parking" / "progress.db"));

  const fs::path override = dir_.Path() / "override" / "deep";
  auto overridden = OpenStore(StoreOptions{"parking", override, "progress.db", {}});
  EXPECT_TRUE(overridden->IsPersistent());
  EXPECT_TRUE(fs::is_regular_file(override / "progress.db"));
  EXPECT_EQ(platform::SaveFilePath(StoreOptions{"parking", override, "progress.db", {}}), override / "progress.db");
}

}  // namespace
