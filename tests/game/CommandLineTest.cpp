/*
 * Checks how a list of argument strings turns into options, and how those options, together with
 * whether there is a display, pick a run mode. ParseCommandLine hands back a result whose
 * `options` are present on success and whose `error` holds the refusal text, so the tests look at
 * one or the other before going on. Most cases are rows in tables walked by a loop, and a new rule
 * usually means a new row. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunMode.h"

namespace {

TEST(CommandLine, ReadsValuesAndSizes) {
  const CommandLineResult parsed =
      ParseCommandLine({"--level", "25", "--frames", "600", "--window", "720x1280", "--fps-cap", "0", "--fps-report"});
  // An ASSERT, because the lines below read through `options`, which a refused command line leaves
  // empty; the parser's own message is printed on failure.
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->level, 25);
  EXPECT_EQ(parsed.options->frames, 600);
  // The two sides differ, so a parser that swapped width and height would fail here.
  EXPECT_EQ(parsed.options->windowWidth, 720);
  EXPECT_EQ(parsed.options->windowHeight, 1280);
  EXPECT_EQ(parsed.options->fpsCap, 0);
  EXPECT_TRUE(parsed.options->fpsReport);
  // No arguments at all is a valid command line. Its window is 1280x720, the reverse of the size
  // parsed above, so an ignored --window would fail the earlier checks on both sides.
  const CommandLineResult defaults = ParseCommandLine({});
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->windowWidth, 1280);
  EXPECT_EQ(defaults.options->windowHeight, 720);
}

// Both bounds are inclusive. The refusals below step just outside some of them: --frames takes 1
// and 1000000 but not 0 or 1000001, and --camera takes 0 and 4 but not 5 or -1.
TEST(CommandLine, TakesTheEndsOfEveryRange) {
  const CommandLineResult lowest =
      ParseCommandLine({"--level", "0", "--frames", "1", "--scene", "0", "--fps-cap", "0", "--camera", "0"});
  // All five lower ends go through in one call, so a single refusal fails the test, and the
  // streamed error tells which option was turned down.
  ASSERT_TRUE(lowest.options) << lowest.error;
  EXPECT_EQ(lowest.options->camera, 0);
  const CommandLineResult highest = ParseCommandLine(
      {"--level", "1000000", "--frames", "1000000", "--scene", "3", "--fps-cap", "1000", "--camera", "4"});
  ASSERT_TRUE(highest.options) << highest.error;
  EXPECT_EQ(highest.options->camera, 4);
  EXPECT_EQ(highest.options->level, 1000000);
  EXPECT_EQ(highest.options->scene, 3);
}

// One command line that must be refused, and the whole text of its refusal. The arguments start at
// the first option, without a program name.
struct Refused {
  std::vector<std::string> arguments;
  const char* error;
};

TEST(CommandLine, RefusesBadOptionsInOneLine) {
  // A missing value names only what is needed, while a bad one adds the range and the value:
  // --level alone gives "needs a level index", but --level -1 goes on with "from 0 to 1000000, not
  // '-1'". An empty --replay value reads as missing. Rows that combine options put them in
  // different orders, since a conflict must be found whichever comes first. The --monkey limit is
  // the largest 32-bit signed int, 2147483647, and the row with 2147483648 is one past it.
  const std::vector<Refused> cases{
      {{"--frames", "lots"}, "--frames needs a number of frames from 1 to 1000000, not 'lots'"},
      {{"--frames", "0"}, "--frames needs a number of frames from 1 to 1000000, not '0'"},
      {{"--frames", "1000001"}, "--frames needs a number of frames from 1 to 1000000, not '1000001'"},
      {{"--level"}, "--level needs a level index"},
      {{"--level", "-1"}, "--level needs a level index from 0 to 1000000, not '-1'"},
      // Past an int: from_chars says so rather than wrapping.
      {{"--level", "99999999999"}, "--level needs a level index from 0 to 1000000, not '99999999999'"},
      {{"--scene", "7"}, "--scene needs a build index from 0 to 3, not '7'"},
      {{"--scene", "3", "--autopilot", "--level", "2"}, "--autopilot with --scene 3 rolls the ball; it plays no level"},
      {{"--scene", "3", "--autopilot", "--record", "a.jsonl"},
       "--autopilot with --scene 3 takes no --record, --dump-store or --camera"},
      {{"--autopilot", "--dump-store", "--scene", "3"},
       "--autopilot with --scene 3 takes no --record, --dump-store or --camera"},
      {{"--scene", "3", "--camera", "1", "--autopilot"},
       "--autopilot with --scene 3 takes no --record, --dump-store or --camera"},
      {{"--camera", "5"}, "--camera needs a camera rig from 0 to 4, not '5'"},
      {{"--camera", "-1"}, "--camera needs a camera rig from 0 to 4, not '-1'"},
      {{"--camera"}, "--camera needs a camera rig"},
      {{"--fps-cap", "5000"}, "--fps-cap needs frames per second from 0 to 1000, not '5000'"},
      {{"--window", "10x10"}, "--window needs a size such as 1280x720 (each side 64 to 8192), not '10x10'"},
      {{"--window", "1280by720"}, "--window needs a size such as 1280x720 (each side 64 to 8192), not '1280by720'"},
      {{"--window", "x720"}, "--window needs a size such as 1280x720 (each side 64 to 8192), not 'x720'"},
      {{"--window"}, "--window needs a size such as 1280x720 (each side 64 to 8192)"},
      {{"--replay", ""}, "--replay needs a file or folder"},
      {{"--autopilot", "--replay", "run.jsonl"}, "--autopilot and --replay cannot be used together"},
      {{"--record", "run.jsonl", "--fps-report"},
       "--record runs headless; it cannot be drawn with --screenshot or --fps-report"},
      {{"--stress-run", "--level", "4"},
       "--stress-run plays its own level; it takes no --level, --scene, --autopilot, --replay or --record"},
      {{"--replay", "a.jsonl", "--stress-run"},
       "--stress-run plays its own level; it takes no --level, --scene, --autopilot, --replay or --record"},
      {{"--dump-frame"}, "--dump-frame needs a file or folder"},
      {{"--record", "run.jsonl", "--dump-frame", "a.frame"},
       "--record runs headless; it cannot be drawn with --dump-frame"},
      {{"--fast"}, "unknown option '--fast' (see parking --help)"},
      {{"--monkey"}, "--monkey needs a seed"},
      {{"--monkey", "-1"}, "--monkey needs a seed from 0 to 2147483647, not '-1'"},
      {{"--monkey", "2147483648"}, "--monkey needs a seed from 0 to 2147483647, not '2147483648'"},
      {{"--monkey", "7", "--level", "2"},
       "--monkey plays the whole game headless from its boot screen; it takes only --frames, --record, --window, "
       "--save-dir, --headless and --ads flaky"},
      {{"--replay", "a.jsonl", "--monkey", "7"},
       "--monkey plays the whole game headless from its boot screen; it takes only --frames, --record, --window, "
       "--save-dir, --headless and --ads flaky"},
      {{"--monkey", "7", "--ads", "fill"}, "--monkey plays with the flaky ads, not 'fill'"},
      // Its tours come after its frames, and a recording holds at most 1000000.
      {{"--monkey", "7", "--frames", "900001"}, "--monkey plays at most 900000 frames before its tours, not 900001"},
  };
  for (const Refused& c : cases) {
    const CommandLineResult parsed = ParseCommandLine(c.arguments);
    // The first argument labels the failure, so each row here needs at least one; front() on an
    // empty vector is undefined. EXPECT lets the remaining rows run after a mismatch.
    EXPECT_FALSE(parsed.options) << c.arguments.front();
    // The text is compared in full, so changing a range or a wording in the parser means changing
    // its rows too.
    EXPECT_EQ(parsed.error, c.error);
  }
}

// The doubled backslashes in the expected texts are single ones in the output: the one byte 0x1b
// becomes the four characters \x1b, while printable neighbours such as "[2J" stay as they are. In
// a new row, remember that a C++ \x escape swallows every hex digit after it, so split the literal
// if one follows.
TEST(CommandLine, RefusalsEchoValuesEscaped) {
  // A title-setting escape sequence, a line break and a broken byte reach the console as text.
  const std::vector<Refused> cases{
      {{"\x1b]0;x\a"}, "unknown option '\\x1b]0;x\\x07' (see parking --help)"},
      {{"--level", "1\n2"}, "--level needs a level index from 0 to 1000000, not '1\\n2'"},
      {{"--frames", "\xff"}, "--frames needs a number of frames from 1 to 1000000, not '\\xff'"},
      {{"--window", "\x1b[2J"}, "--window needs a size such as 1280x720 (each side 64 to 8192), not '\\x1b[2J'"},
  };
  for (const Refused& c : cases) {
    const CommandLineResult parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.error, c.error);
  }
}

struct RunCase {
  std::vector<std::string> arguments;
  // Passed to ChooseRunMode beside the options, so both situations can be tested on any machine.
  bool display;
  RunMode mode;
};

TEST(CommandLine, OnlyThePlayersOwnGameIsWindowedPlay) {
  // Windowed play alone uses the player's save and logs to a file; a level, a scene or a
  // frame count asked for in a window is a scripted run like the headless ones.
  const std::vector<RunCase> cases{
      {{}, true, RunMode::WindowedPlay},
      {{"--window", "720x1280", "--fps-cap", "30", "--verbose", "--save-dir", "saves"}, true, RunMode::WindowedPlay},
      {{"--level", "3"}, true, RunMode::Drawn},
      {{"--scene", "1"}, true, RunMode::Drawn},
      {{"--frames", "100"}, true, RunMode::Drawn},
      {{"--camera", "3"}, true, RunMode::Drawn},
      {{"--level", "3", "--screenshot", "a.png"}, false, RunMode::Drawn},
      {{"--autopilot", "--level", "3", "--fps-report"}, false, RunMode::Drawn},
      {{"--replay", "a.jsonl", "--fps-report"}, true, RunMode::Drawn},
      {{"--replay", "a.jsonl"}, true, RunMode::Replay},
      {{}, false, RunMode::Demo},
      {{"--level", "3"}, false, RunMode::LevelSession},
      {{"--autopilot", "--level", "3"}, true, RunMode::LevelSession},
      {{"--headless"}, true, RunMode::HeadlessFrames},
      {{"--validate-levels"}, true, RunMode::ValidateLevels},
      {{"--help", "--level", "3"}, true, RunMode::Help},
      // The monkey never opens a window.
      {{"--monkey", "7"}, true, RunMode::Monkey},
      {{"--headless", "--monkey", "0", "--frames", "100", "--ads", "flaky", "--record", "m.jsonl"},
       false,
       RunMode::Monkey},
      // Recording and the autopilot run headless even with a display; a replay is drawn only
      // when pictures or figures are asked for.
      {{"--record", "a.jsonl"}, true, RunMode::LevelSession},
      {{"--autopilot"}, false, RunMode::LevelSession},
      // The ball scene's autopilot rolls headless too, unless a picture is asked for.
      {{"--scene", "3", "--autopilot"}, true, RunMode::BallSession},
      {{"--headless", "--scene", "3", "--autopilot"}, false, RunMode::BallSession},
      {{"--scene", "3", "--autopilot", "--screenshot", "a.png"}, false, RunMode::Drawn},
      {{"--scene", "3"}, true, RunMode::Drawn},
      {{"--dump-store"}, false, RunMode::HeadlessFrames},
      {{"--scene", "1"}, false, RunMode::HeadlessFrames},
      {{"--headless", "--level", "3"}, true, RunMode::LevelSession},
      {{"--replay", "a.jsonl", "--screenshot", "a.png"}, false, RunMode::Drawn},
      {{"--replay", "a.jsonl"}, false, RunMode::Replay},
      {{"--validate-levels", "--level", "3"}, false, RunMode::ValidateLevels},
      {{"--validate-levels", "--camera", "4"}, false, RunMode::ValidateLevels},
      // The smoothness run and a frame dump are drawn, off screen without a display.
      {{"--stress-run"}, false, RunMode::Drawn},
      {{"--stress-run", "--fps-report"}, true, RunMode::Drawn},
      {{"--level", "25", "--dump-frame", "a.frame"}, false, RunMode::Drawn},
  };
  for (const RunCase& c : cases) {
    const CommandLineResult parsed = ParseCommandLine(c.arguments);
    // A refused row ends the whole test here, because ChooseRunMode below needs the options to
    // exist.
    ASSERT_TRUE(parsed.options) << parsed.error;
    // Rebuilt only for the failure message. Each argument brings a trailing space, as does "(none)
    // ", so the next word stays apart: the row --level 3 reads "--level 3 with a display".
    std::string arguments;
    for (const std::string& argument : c.arguments) arguments += argument + " ";
    EXPECT_EQ(ChooseRunMode(*parsed.options, c.display), c.mode)
        << (arguments.empty() ? "(none) " : arguments) << (c.display ? "with" : "without") << " a display";
  }
}

}  // namespace
