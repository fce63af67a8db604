// A save that is mostly good is kept: a few bad rows are dropped (with a copy of the file
// kept aside), and a save this run cannot write is still played on, in memory.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include "platform/store/StoreOpener.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::OpenStore;
using platform::StoreOptions;
using store_test::LogCapture;
using store_test::ReadFile;
using store_test::TempDir;
using store_test::WithSuffix;

const auto kNow = std::chrono::system_clock::from_time_t(1798000215);

std::string AsideName(const fs::path& file) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(kNow);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return WithSuffix(file, std::string(".corrupt-") + text).string();
}

bool Contains(const std::string& line, std::string_view part) { return line.find(part) != std::string::npos; }

/// How many rows of the save's table have this key.
int RowsWithKey(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM kv WHERE key = ?1", -1, &statement, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

void Execute(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SaveRecoveryTest : public testing::Test {
 protected:
  StoreOptions Options() const {
    return StoreOptions{"parking", dir_.Path(), "progress.db", [] { return kNow; }};
  }
  std::unique_ptr<KeyValueStore> Open() const { return OpenStore(Options()); }

  /// A save the game wrote, closed cleanly.
  void MakeSave() {
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("coins", 640);
    store->SetFloat("music", 0.3f);
    store->SetInt("CarPurchased2", 1);
  }

  void ExpectTheSavedProgress(const KeyValueStore& store) const {
    EXPECT_EQ(store.GetInt("coins"), 640);
    EXPECT_EQ(store.GetFloat("music"), 0.3f);
    EXPECT_EQ(store.GetInt("CarPurchased2"), 1);
  }

  TempDir dir_;
  fs::path file_ = dir_.Path() / "progress.db";
};

struct BadRowCase {
  const char* name;
  const char* insert;  ///< a row with the key "gems" that the game never writes like this
};

class BadRowTest : public SaveRecoveryTest, public testing::WithParamInterface<BadRowCase> {};

TEST_P(BadRowTest, OnlyTheBadRowIsDroppedAndTheFileIsCopiedAsideFirst) {
  MakeSave();
  Execute(file_, GetParam().insert);
  ASSERT_EQ(RowsWithKey(file_, "gems"), 1);

  LogCapture log;
  {
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    ExpectTheSavedProgress(*store);
    EXPECT_FALSE(store->HasKey("gems"));
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string& line = log.Errors()[0];
    EXPECT_EQ(line.rfind("[Store] ", 0), 0u) << line;
    EXPECT_TRUE(Contains(line, "\"gems\"")) << line;
    EXPECT_TRUE(Contains(line, AsideName(file_))) << line;
    store->SetInt("coins", 700);  // the repaired save goes on saving
  }
  EXPECT_EQ(RowsWithKey(file_, "gems"), 0);
  EXPECT_EQ(RowsWithKey(AsideName(file_), "gems"), 1) << "the copy aside keeps the file as it was";
  EXPECT_EQ(RowsWithKey(AsideName(file_), "coins"), 1);

  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("coins"), 700);
  EXPECT_EQ(reopened->GetFloat("music"), 0.3f);
  EXPECT_EQ(log.Errors().size(), 1u) << "the bad row is gone for good";
}

INSTANTIATE_TEST_SUITE_P(
    Store, BadRowTest,
    testing::Values(BadRowCase{"TextForAnInt", "INSERT INTO kv VALUES('gems', 0, 'lots', NULL)"},
                    BadRowCase{"IntBeyond32Bits", "INSERT INTO kv VALUES('gems', 0, 5000000000, NULL)"},
                    BadRowCase{"WholeNumberForAFloat", "INSERT INTO kv VALUES('gems', 1, NULL, 3)"},
                    BadRowCase{"FloatBeyondFloatRange", "INSERT INTO kv VALUES('gems', 1, NULL, 1e300)"}),
    [](const testing::TestParamInfo<BadRowCase>& info) { return std::string(info.param.name); });

struct UnwritableCase {
  const char* name;
  void (*make)(const fs::path& file);  ///< makes the save unwritable for the next open
  bool fullDisk;                       ///< the copy of the game cannot grow any file
  bool needsNonRoot;                   ///< root writes through permission bits
};

class UnwritableSaveTest : public SaveRecoveryTest, public testing::WithParamInterface<UnwritableCase> {};

// The copy runs in a child process, so a limit on file sizes stays with it.
TEST_P(UnwritableSaveTest, ThePlayerPlaysOnTheSavedProgressInMemoryAfterOneLine) {
  if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
  MakeSave();
  const std::string before = ReadFile(file_);
  GetParam().make(file_);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (GetParam().fullDisk) {
      // As on a full disk, every write that would grow a file fails (EFBIG here, ENOSPC
      // there); root is held to it too.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit none{0, 0};
      if (::setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(4);
    }
    std::vector<std::string> errors;
    platform::Log::SetSink([&](platform::LogLevel level, std::string_view line) {
      if (level == platform::LogLevel::Error) errors.emplace_back(line);
    });
    auto store = Open();
    const bool saved =
        store->GetInt("coins") == 640 && store->GetFloat("music") == 0.3f && store->GetInt("CarPurchased2") == 1;
    store->SetInt("coins", 900);  // stays in memory
    const bool said = errors.size() == 1 && Contains(errors[0], "[Store] ") && Contains(errors[0], file_.string()) &&
                      Contains(errors[0], "not saved");
    const int outcome = store->IsPersistent() ? 1 : !saved ? 2 : !said ? 3 : 0;
    for (const std::string& line : errors) {
      if (outcome != 0) std::fprintf(stderr, "child: %s\n", line.c_str());
    }
    _exit(outcome);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 1: wrote to the save; 2: started without the saved progress; 3: not one clear line.
  EXPECT_EQ(WEXITSTATUS(status), 0);

  fs::permissions(dir_.Path(), fs::perms::owner_all, fs::perm_options::add);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadFile(file_), before);
  ExpectTheSavedProgress(*Open());
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnwritableSaveTest,
    testing::Values(UnwritableCase{"DiskFullAtOpen", [](const fs::path&) {}, true, false},
                    UnwritableCase{"ReadOnlyFolder",
                                   [](const fs::path& file) {
                                     fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
                                   },
                                   false, true},
                    UnwritableCase{"ReadOnlyFile",
                                   [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }, false,
                                   true}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

}  // namespace
