// The SQLite store's promises about the disk: a killed game loses nothing it set, Flush
// leaves everything in the main file, and a failed write is kept and written later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
