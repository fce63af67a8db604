// Two copies of the game on one save folder: the first holds the save for its whole run,
// the second plays on a copy of the progress in memory and says so in one line, and
// nothing the first saves is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreOpener.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::OpenStore;
using platform::StoreOptions;
using store_test::LogCapture;
using store_test::TempDir;

constexpr const char* kHeldLine = "another copy of the game holds the save";
constexpr int kEarned = 417;

StoreOptions Options(const fs::path& folder) { return StoreOptions{"parking", folder, "progress.db", {}}; }

bool Contains(const std::string& line, std::string_view part) { return line.find(part) != std::string::npos; }

/// Blocks until every write end of the pipe is closed.
void AwaitClose(int fd) {
  char byte = 0;
  while (::read(fd, &byte, 1) > 0) {
  }
}

/// What one copy of the game reported, as its exit code.
enum CopyOutcome : int {
  kSaved = 0,     ///< held the save; said nothing
  kNotSaved = 1,  ///< played in memory after the one line saying another copy holds the save
  kSomethingElse = 2,
};

struct SessionCase {
  const char* name;
  bool existingSave;
};

class TwoCopiesTest : public testing::TestWithParam<SessionCase> {
 protected:
  TempDir dir_;
};

// Both copies open the folder at the same moment, each earns 417 coins and closes; both
// are open at once before either closes, as when a player starts the game twice.
TEST_P(TwoCopiesTest, OneHoldsTheSaveAndTheOtherSaysItsProgressIsNotSaved) {
  const int base = GetParam().existingSave ? 1000 : 0;
  if (GetParam().existingSave) {
    auto store = OpenStore(Options(dir_.Path()));
    store->SetInt("coins", base);
    store->SetFloat("music", 0.5f);
    store->SetInt("CarPurchased1", 1);
  }

  int start[2], opened[2], finish[2];
  ASSERT_EQ(::pipe(start), 0);
  ASSERT_EQ(::pipe(opened), 0);
  ASSERT_EQ(::pipe(finish), 0);
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_NE(child, -1);
    if (child != 0) continue;
    // The copy of the game: only store work, then _exit with what it saw.
    ::close(start[1]);
    ::close(finish[1]);
    ::close(opened[0]);
    AwaitClose(start[0]);
    std::vector<std::string> errors;
    platform::Log::SetSink([&](platform::LogLevel level, std::string_view line) {
      if (level == platform::LogLevel::Error) errors.emplace_back(line);
    });
    auto store = OpenStore(Options(dir_.Path()));
    // A copy that plays in memory still starts from the player's progress.
    const bool hasProgress = !GetParam().existingSave || store->GetFloat("music") == 0.5f;
    store->SetInt("coins", store->GetInt("coins") + kEarned);
    const bool persistent = store->IsPersistent();
    (void)!::write(opened[1], "x", 1);
    AwaitClose(finish[0]);
    store.reset();
    if (persistent && errors.empty() && hasProgress) _exit(kSaved);
    if (!persistent && errors.size() == 1 && Contains(errors[0], kHeldLine) && Contains(errors[0], "not saved") &&
        hasProgress) {
      _exit(kNotSaved);
    }
    for (const std::string& line : errors) std::fprintf(stderr, "child: %s\n", line.c_str());
    _exit(kSomethingElse);
  }
  ::close(start[0]);
  ::close(finish[0]);
  ::close(opened[1]);
  ::close(start[1]);  // both copies start now
  char byte = 0;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(::read(opened[0], &byte, 1), 1) << "a copy did not open the store";
  ::close(finish[1]);  // both are open; now both close
  ::close(opened[0]);

  std::vector<int> outcomes;
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    outcomes.push_back(WEXITSTATUS(status));
  }
  std::sort(outcomes.begin(), outcomes.end());
  EXPECT_EQ(outcomes, (std::vector<int>{kSaved, kNotSaved}));

  LogCapture log;
  auto store = OpenStore(Options(dir_.Path()));
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("coins"), base + kEarned);  // the holder's coins are all there
  if (GetParam().existingSave) {
    EXPECT_EQ(store->GetFloat("music"), 0.5f);
    EXPECT_EQ(store->GetInt("CarPurchased1"), 1);
  }
  EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Store, TwoCopiesTest,
                         testing::Values(SessionCase{"EmptyFolder", false}, SessionCase{"ExistingSave", true}),
                         [](const testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

class SaveSharingTest : public testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> Open() const { return OpenStore(Options(dir_.Path())); }

  TempDir dir_;
  fs::path file_ = dir_.Path() / "progress.db";
};

TEST_F(SaveSharingTest, ASecondStoreOnTheFolderPlaysOnACopyUntilTheFirstCloses) {
  LogCapture log;
  auto first = Open();
  ASSERT_TRUE(first->IsPersistent());
  first->SetInt("coins", 300);

  auto second = Open();
  EXPECT_FALSE(second->IsPersistent());
  EXPECT_EQ(second->GetInt("coins"), 300);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0].rfind("[Store] ", 0), 0u) << log.Errors()[0];
  EXPECT_TRUE(Contains(log.Errors()[0], kHeldLine)) << log.Errors()[0];
  EXPECT_TRUE(Contains(log.Errors()[0], file_.string())) << log.Errors()[0];
  second->SetInt("coins", 999);
  second.reset();

  first->SetInt("coins", 350);  // the holder still writes after the other copy is gone
  first.reset();
  auto third = Open();
  EXPECT_TRUE(third->IsPersistent());  // the lock went with the first store
  EXPECT_EQ(third->GetInt("coins"), 350);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// The last writes of a run are not dropped because another program reads the file at
// that moment: closing waits a little for the lock.
TEST_F(SaveSharingTest, ClosingWaitsForABusyFileInsteadOfDroppingTheLastChanges) {
  LogCapture log;
  auto store = Open();
  ASSERT_TRUE(store->IsPersistent());
  store->SetInt("coins", 100);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("coins", 500);  // cannot be written now: kept in memory
  ASSERT_EQ(log.Errors().size(), 1u);

  // The other program lets go shortly after the game starts closing; the wait is on the
  // file lock, not on game time.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  store.reset();
  release.join();

  EXPECT_EQ(Open()->GetInt("coins"), 500);
  EXPECT_EQ(log.Errors().size(), 1u) << log.Errors().back();
}

}  // namespace
