// The SQLite store's promises about the disk: a killed game loses nothing it set, Flush
// leaves everything in the main file, and a failed write is kept and written later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/StoreBatch.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::SqliteKeyValueStore;
using platform::SqliteOpenStatus;
using store_test::LogCapture;
using store_test::TempDir;
using store_test::WithSuffix;

class SqliteKeyValueStoreTest : public testing::Test {
 protected:
  std::unique_ptr<SqliteKeyValueStore> Open(const fs::path& file) {
    auto opened = SqliteKeyValueStore::Open(file);
    EXPECT_EQ(opened.status, SqliteOpenStatus::Opened) << opened.reason;
    return std::move(opened.store);
  }

  TempDir dir_;
  fs::path file_ = dir_.Path() / "progress.db";
};

TEST_F(SqliteKeyValueStoreTest, ValuesSurviveSigkillRightAfterTheWrite) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child only does store work and dies; its exit code tells what went wrong.
    auto opened = SqliteKeyValueStore::Open(file_);
    if (opened.status != SqliteOpenStatus::Opened) _exit(2);
    opened.store->SetInt("coins", 1234);
    opened.store->SetFloat("music", 0.75f);
    opened.store->SetInt("coins", 1250);
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << WEXITSTATUS(status);
  // No close and no checkpoint ran: the values can only come from the write-ahead log.
  ASSERT_GT(fs::file_size(WithSuffix(file_, "-wal")), 0u);

  auto store = Open(file_);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coins"), 1250);
  EXPECT_EQ(store->GetFloat("music"), 0.75f);
}

TEST_F(SqliteKeyValueStoreTest, FlushLeavesEveryValueInTheMainFile) {
  auto store = Open(file_);
  ASSERT_TRUE(store);
  store->SetInt("coins", 640);
  store->SetFloat("music", 0.3f);
  store->Flush();

  // A copy of the main file alone, taken while the store is still open, holds it all.
  const fs::path copy = dir_.Path() / "copy.db";
  fs::copy_file(file_, copy);
  auto copied = Open(copy);
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->GetInt("coins"), 640);
  EXPECT_EQ(copied->GetFloat("music"), 0.3f);
  EXPECT_EQ(fs::file_size(WithSuffix(file_, "-wal")), 0u);
}

TEST_F(SqliteKeyValueStoreTest, AFailedWriteIsKeptInMemoryAndWrittenOnceTheFileIsFree) {
  LogCapture log;
  auto store = Open(file_);
  ASSERT_TRUE(store);
  store->SetInt("coins", 100);

  // Another program holds the write lock, as a second copy of the game would.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("coins", 500);
  store->SetFloat("music", 0.5f);
  store->Flush();
  EXPECT_EQ(store->GetInt("coins"), 500);  // the game goes on with the new values
  EXPECT_EQ(store->GetFloat("music"), 0.5f);
  ASSERT_EQ(log.Errors().size(), 1u) << "one line for the whole stretch of failures";
  EXPECT_NE(log.Errors()[0].find("[Store]"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find(file_.string()), std::string::npos) << log.Errors()[0];

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  store->SetInt("gems", 3);  // the next change writes the kept ones too

  // A second reader sees what is in the file while the first store is still open.
  auto reader = Open(file_);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetInt("coins"), 500);
  EXPECT_EQ(reader->GetFloat("music"), 0.5f);
  EXPECT_EQ(reader->GetInt("gems"), 3);
  EXPECT_EQ(log.Errors().size(), 1u);
}

/// A purchase as the garage makes it: coins down and the car owned.
platform::StoreBatch Purchase() {
  platform::StoreBatch purchase;
  purchase.SetInt("coins", 1000);
  purchase.SetInt("CarPurchased3", 1);
  return purchase;
}

/// What the file holds, read by a connection of its own.
std::optional<int32_t> InFile(const fs::path& file, std::string_view key) {
  platform::SaveContents contents = SqliteKeyValueStore::ReadValues(file);
  EXPECT_EQ(contents.status, SqliteOpenStatus::Opened) << contents.reason;
  const platform::StoredValue* value = contents.values.Find(key);
  if (!value) return std::nullopt;
  return value->intValue;
}

// The file turns down one row of the batch (a trigger stands for a disk that fails at that
// moment): whichever row it is, first or second, the file keeps neither, and both land
// with the next change once the file takes writes again.
TEST_F(SqliteKeyValueStoreTest, ABatchTheFileRefusesHalfwayLeavesNeitherHalfAndLandsWholeLater) {
  for (const char* refused : {"coins", "CarPurchased3"}) {
    SCOPED_TRACE(refused);
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    LogCapture log;
    auto store = Open(file_);
    ASSERT_TRUE(store);
    store->SetInt("coins", 5000);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    const std::string trigger = std::string("CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = '") + refused +
                                "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
    ASSERT_EQ(sqlite3_exec(other, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    store->Apply(Purchase());
    ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(store->GetInt("coins"), 1000) << "the game goes on with the purchase in memory";
    EXPECT_EQ(store->GetInt("CarPurchased3"), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(InFile(file_, "coins"), 5000);
    EXPECT_EQ(InFile(file_, "CarPurchased3"), std::nullopt);

    store->SetInt("gems", 3);
    EXPECT_EQ(InFile(file_, "coins"), 1000);
    EXPECT_EQ(InFile(file_, "CarPurchased3"), 1);
    EXPECT_EQ(InFile(file_, "gems"), 3);
  }
}

// The game is killed after the first row of the batch reached the log and before the
// commit; killed right after the batch, the save holds all of it.
TEST_F(SqliteKeyValueStoreTest, AKillBetweenTheRowsOfABatchLeavesNeitherAndAKillAfterItLeavesBoth) {
  for (const bool killBetweenRows : {true, false}) {
    SCOPED_TRACE(killBetweenRows ? "killed between the rows" : "killed after the batch");
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto opened = SqliteKeyValueStore::Open(file_);
      if (opened.status != SqliteOpenStatus::Opened) _exit(2);
      opened.store->SetInt("coins", 5000);
      if (killBetweenRows) {
        opened.store->SetRowWrittenHook([](std::string_view) {
          raise(SIGKILL);
          return true;
        });
      }
      opened.store->Apply(Purchase());
      raise(SIGKILL);
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << WEXITSTATUS(status);

    auto store = Open(file_);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("coins"), killBetweenRows ? 5000 : 1000);
    EXPECT_EQ(store->GetInt("CarPurchased3", -1), killBetweenRows ? -1 : 1);
  }
}

// Values the file already holds cost no row, and a key written twice in a batch is one row.
TEST_F(SqliteKeyValueStoreTest, ABatchWritesARowOnlyForEachKeyItChanges) {
  auto store = Open(file_);
  ASSERT_TRUE(store);
  store->SetInt("coins", 1000);
  std::vector<std::string> rows;
  store->SetRowWrittenHook([&rows](std::string_view key) {
    rows.emplace_back(key);
    return true;
  });
  platform::StoreBatch same;
  same.SetInt("coins", 1000);
  store->Apply(same);
  EXPECT_TRUE(rows.empty());

  platform::StoreBatch twice;
  twice.SetInt("coins", 10);
  twice.SetFloat("music", 0.5f);
  twice.SetInt("coins", 20);
  store->Apply(twice);
  EXPECT_EQ(rows, (std::vector<std::string>{"coins", "music"}));
  EXPECT_EQ(InFile(file_, "coins"), 20);
}

}  // namespace
