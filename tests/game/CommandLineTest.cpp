#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ReadsValuesAndSizes) {
  const CommandLineResult parsed =
      ParseCommandLine({"--level", "25", "--frames", "600", "--window", "720x1280", "--fps-cap", "0", "--fps-report"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->level, 25);
  EXPECT_EQ(parsed.options->frames, 600);
  EXPECT_EQ(parsed.options->windowWidth, 720);
  EXPECT_EQ(parsed.options->windowHeight, 1280);
  EXPECT_EQ(parsed.options->fpsCap, 0);
  EXPECT_TRUE(parsed.options->fpsReport);
  const CommandLineResult defaults = ParseCommandLine({});
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->windowWidth, 1280);
  EXPECT_EQ(defaults.options->windowHeight, 720);
}

struct Refused {
  std::vector<std::string> arguments;
  const char* error;
};

TEST(CommandLine, RefusesBadOptionsInOneLine) {
  const std::vector<Refused> cases{
      {{"--frames", "lots"}, "--frames needs a whole number of 0 or more, not 'lots'"},
      {{"--level"}, "--level needs a number"},
      {{"--window", "10x10"}, "--window needs a size such as 1280x720 (each side 64 to 8192)"},
      {{"--window", "1280by720"}, "--window needs a size such as 1280x720 (each side 64 to 8192)"},
      {{"--window", "x720"}, "--window needs a size such as 1280x720 (each side 64 to 8192)"},
      {{"--replay", ""}, "--replay needs a file or folder"},
      {{"--autopilot", "--replay", "run.jsonl"}, "--autopilot and --replay cannot be used together"},
      {{"--fast"}, "unknown option '--fast' (see parking --help)"},
  };
  for (const Refused& c : cases) {
    const CommandLineResult parsed = ParseCommandLine(c.arguments);
    EXPECT_FALSE(parsed.options) << c.arguments.front();
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
