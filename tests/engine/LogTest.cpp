/*
 * Tests how log text is made fit to show, and how lines reach a sink or a file. The sink test
 * swaps the shared sink of Log for one that collects lines and then puts the old one back. The
 * file tests share a fixture that gives each of them its own folder under the temporary directory;
 * they write through LogFile and read the result back from disk, where rotation number 0 is the
 * newest log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/LogFile.h"
#include "platform/data/TextFile.h"

namespace {

using platform::Log;
using platform::LogFile;
using platform::LogLevel;

struct Escape {
  // A C string, so a case ends at its first zero byte and cannot hold one inside.
  const char* raw;
  const char* shown;
};

TEST(Log, PrintableEscapesWhatATerminalWouldActOn) {
  // The literal with "2J" is cut in two because a hex escape takes in every hex digit after it:
  // \x9b2 would be read as one value.
  const std::vector<Escape> cases{
      {"level_001.json", "level_001.json"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // printable UTF-8 stays
      {"\x1b]0;x\a", "\\x1b]0;x\\x07"},                          // retitles the terminal
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"\x7f", "\\x7f"},
      {"\xff\xfe", "\\xff\\xfe"},           // not UTF-8 at all
      {"\xc3", "\\xc3"},                    // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xc2\x9b"
       "2J",
       "\\u009b2J"},                                    // C1 control sequence introducer
      {"abc\xe2\x80\xaetxt.exe", "abc\\u202etxt.exe"},  // right-to-left override
      {"C:\\new", "C:\\\\new"},                         // a backslash is doubled: unambiguous
  };
  for (const Escape& c : cases) EXPECT_EQ(Log::Printable(c.raw), c.shown) << c.shown;
}

TEST(Log, LinesReachTheSinkWithoutControlBytes) {
  std::vector<std::string> lines;
  Log::Sink previous = Log::SetSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
  Log::Error("[Store] cannot open /tmp/\x1b[31mred\n/progress.db");
  Log::Info("C:\\plain");
  // Put back before the checks: a failed ASSERT leaves the test at once, and the sink holds a
  // reference to the local lines.
  Log::SetSink(std::move(previous));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[Store] cannot open /tmp/\\x1b[31mred\\n/progress.db");
  EXPECT_EQ(lines[1], "C:\\plain") << "a line's own backslashes are left alone";
}

std::string Contents(const std::filesystem::path& file) { return platform::TextFile::Read(file).text; }

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("logfile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short may have left files here, and they would upset the rotation and the
    // file count.
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path Rotated(int n) const { return LogFile::RotatedPath(folder_, "parking", n); }

  std::filesystem::path folder_;
};

TEST_F(LogFileTest, KeepsThisRunAndTheFourBefore) {
  // Six runs, each writing its number: the last five are kept, newest in parking.log.
  for (int run = 1; run <= 6; ++run) {
    // The file is let go at the end of each turn, so the next Open meets a finished log to rotate.
    std::string error;
    auto file = LogFile::Open(folder_, "parking", error);
    ASSERT_TRUE(file) << error;
    file->Write(LogLevel::Warning, "run " + std::to_string(run));
  }
  EXPECT_EQ(Contents(Rotated(0)), "warning: run 6\n");
  EXPECT_EQ(Contents(Rotated(1)), "warning: run 5\n");
  EXPECT_EQ(Contents(Rotated(4)), "warning: run 2\n");
  EXPECT_FALSE(std::filesystem::exists(Rotated(5)));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, LogFile::kKeptFiles);
}

TEST_F(LogFileTest, AFolderThatIsAFileIsRefusedWithItsName) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "taken") << "not a folder";
  std::string error;
  EXPECT_FALSE(LogFile::Open(folder_ / "taken", "parking", error));
  EXPECT_NE(error.find("cannot open the log file " + (folder_ / "taken" / "parking.log").string()), std::string::npos)
      << error;
}

TEST_F(LogFileTest, StopsWithOneLineWhenFull) {
  std::string error;
  auto file = LogFile::Open(folder_, "parking", error);
  ASSERT_TRUE(file) << error;
  const std::string line(1023, 'w');  // 1 KiB with its line break
  for (std::uintmax_t i = 0; i < LogFile::kLargestBytes / 1024 + 100; ++i) file->Write(LogLevel::Info, line);
  // Closes the log, so that all of its text is on disk before it is read.
  file.reset();
  const std::string text = Contents(Rotated(0));
  // The extra 100 bytes leave room for the closing line, which takes 61.
  EXPECT_LE(text.size(), LogFile::kLargestBytes + 100);
  EXPECT_TRUE(text.ends_with("error: [Log] the log is over 16 MiB; later lines are dropped\n"));
}

}  // namespace
