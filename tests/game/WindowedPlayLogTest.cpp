/*
 * Checks where log lines end up during a windowed session: in parking.log, on standard error, or
 * both. A WindowedPlayLog redirects the global Log while it lives, so each test constructs one,
 * writes a line of each level through LogEachLevel, and compares the captured console text with
 * the file. Its destructor hands the log back to the console.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/WindowedPlayLog.h"
#include "platform/Log.h"
#include "platform/data/TextFile.h"

namespace {

using platform::Log;

/// What LogEachLevel writes, as the console and the file show it.
constexpr const char* kEveryLine =
    "break point should invoked\nwarning: Orbit Camera - No Target Set\nerror: [Store] progress.db could not be read\n";

class WindowedPlayLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not share a log file.
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("playlog-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted run may have left. The folder is not created again, so the log has to
    // make it.
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static std::string Contents(const std::filesystem::path& file) { return platform::TextFile::Read(file).text; }

  /// Writes one line of each level and returns what reached standard error.
  static std::string LogEachLevel() {
    ::testing::internal::CaptureStderr();
    Log::Info("break point should invoked");
    Log::Warning("Orbit Camera - No Target Set");
    Log::Error("[Store] progress.db could not be read");
    return ::testing::internal::GetCapturedStderr();
  }

  std::filesystem::path folder_;
};

TEST_F(WindowedPlayLogTest, LinesGoToTheFileAndOnlyErrorsToTheConsole) {
  std::string console;
  {
    // The inner block ends this object's life before the file is read and the console is tried
    // again.
    const WindowedPlayLog log(folder_, /*verbose=*/false);
    EXPECT_EQ(log.path(), folder_ / "parking.log");
    EXPECT_EQ(log.notice(), "the log is in " + (folder_ / "parking.log").string() + " (--verbose shows it here)");
    console = LogEachLevel();
  }
  EXPECT_EQ(console, "error: [Store] progress.db could not be read\n");
  EXPECT_EQ(Contents(folder_ / "parking.log"), kEveryLine);
  // Once the session is over the log is back on the console.
  ::testing::internal::CaptureStderr();
  Log::Warning("after");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: after\n");
}

TEST_F(WindowedPlayLogTest, VerboseShowsEveryLineOnTheConsoleToo) {
  const WindowedPlayLog log(folder_, /*verbose=*/true);
  EXPECT_EQ(log.notice(), "");
  EXPECT_EQ(LogEachLevel(), kEveryLine);
  // Read while the log is still open, so lines must reach the file without waiting for the
  // destructor.
  EXPECT_EQ(Contents(folder_ / "parking.log"), kEveryLine);
}

TEST_F(WindowedPlayLogTest, AFileThatCannotBeOpenedLeavesTheLogOnTheConsole) {
  std::filesystem::create_directories(folder_);
  // A regular file where a folder is needed makes the open fail for root as well, which permission
  // bits would not.
  std::ofstream(folder_ / "file") << "in the way";
  const WindowedPlayLog log(folder_ / "file", /*verbose=*/false);
  // An empty path tells the caller that no file is in use.
  EXPECT_EQ(log.path(), std::filesystem::path());
  EXPECT_TRUE(log.notice().starts_with("cannot open the log file " + (folder_ / "file" / "parking.log").string()))
      << log.notice();
  EXPECT_TRUE(log.notice().ends_with("; logging here")) << log.notice();
  EXPECT_EQ(LogEachLevel(), kEveryLine);
}

}  // namespace
