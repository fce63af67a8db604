/*
 * Turns the argument list into a set of options or a single error text. Parsing goes in two
 * stages: a loop reads each option with its value and checks the value alone, then a series of
 * tests refuses options that do not go together. The first problem found ends the work, so a
 * result carries either options or an error. Because the combinations are tested after the loop,
 * the order of options on the command line does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "app/GameScenes.h"
#include "level/PlayCameras.h"
#include "platform/Log.h"
#include "platform/ads/AdNetworkSettings.h"

namespace {

constexpr int kThroughMenuLevels = 150;  // the catalogue's levels

/// A whole number from `lowest` to `highest`, written in plain decimal digits.
bool ParseNumber(const std::string& text, int lowest, int highest, int& out) {
  // The digits go into a local first, so `out` keeps its earlier value when the text is refused.
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // Each test catches a different input: the error code covers empty text and values too large for
  // an int, `at != end` covers trailing characters such as "12x", and the last two enforce the
  // range. A leading plus sign or space is refused as well, since from_chars accepts neither.
  if (error != std::errc() || at != end || value < lowest || value > highest) return false;
  out = value;
  return true;
}

/// "WxH" with both sides in a size a window can have.
bool ParseSize(const std::string& text, int& width, int& height) {
  constexpr int kSmallest = 64, kLargest = 8192;
  // The split is at the first 'x'. For "1280x720x2" the second part is "720x2", which the number
  // check refuses.
  const std::size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  // Both sides must pass before either is stored. "1280x10" fails on its height, and the caller's
  // width stays as it was.
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, cross), kSmallest, kLargest, w) ||
      !ParseNumber(text.substr(cross + 1), kSmallest, kLargest, h)) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

std::string Quoted(const std::string& text) { return "'" + platform::Log::Printable(text) + "'"; }

}  // namespace

// The optional values are tested for presence, not for their number, so `--level 0` already makes
// a run scripted. The window size, frame cap, ad mode, save folder, verbose and help options are
// left out of the test and do not change the answer. A new option that scripts a run has to be
// added here.
bool CommandLine::IsWindowedPlay() const {
  return !headless && !frames && !level && !scene && !camera && !autopilot && !throughMenu && !validateLevels &&
         !dumpStore && recordFile.empty() && replayFile.empty() && screenshotFile.empty() && !fpsReport && !stressRun &&
         dumpFrameFile.empty() && !monkey;
}

// The ranges and defaults are typed into the text, not built from the constants the parser uses.
// Raising `kThroughMenuLevels`, for instance, means changing "1 to 150" here too.
std::string CommandLine::Usage() {
  return "usage: parking [options]\n"
         "  --headless          run without a window or sound (the default when there is no display)\n"
         "  --frames N          run N frames (1 to 1000000), then exit (headless default 600)\n"
         "  --level K           start in the play scene at level index K (0 is Level 1; 0 to 1000000,\n"
         "                      past the last level one of the later levels is drawn, as for a player)\n"
         "  --scene N           start at build index N (0 boot, 1 menu, 2 play, 3 the pickup ball scene)\n"
         "  --camera N          play with camera rig N, as if the player had chosen it: 0 chase, 1 orbit,\n"
         "                      2 high view, 3 car camera system, 4 ring orbit (scripted runs)\n"
         "  --autopilot         let the autopilot drive the level (with --level), then print the result as JSON;\n"
         "                      with --scene 3 it rolls the ball to the four pickups through the arrow pad's\n"
         "                      buttons and prints {\"coins\":N,\"seconds\":S} when the game-over window appears\n"
         "  --through-menu N    with --autopilot: start at the boot screen and play levels 1 to N (1 to 150)\n"
         "                      through the menu as a player would (the grid's buttons; the second car\n"
         "                      bought in the garage after level 3); print each level's result line\n"
         "  --monkey SEED       a careless player made up from SEED (0 to 2147483647) plays the whole game\n"
         "                      headless with the flaky ads for --frames frames (default 20000, at most\n"
         "                      900000), then tours every scene; prints one line with the scenes visited\n"
         "                      and the checks held, or the check that failed and a recording of the run\n"
         "                      that replays it (--record FILE, or monkey-SEED.jsonl in the current\n"
         "                      folder), and exits 1\n"
         "  --validate-levels   play every level with the autopilot; print the failures and a summary\n"
         "  --record FILE       write the player's input of the played level to FILE (JSON lines)\n"
         "  --replay FILE       play a recording back headless and print the result (drawn, frame by\n"
         "                      frame, with --screenshot or --fps-report); a session recording plays\n"
         "                      the whole game from the boot scene, headless only\n"
         "  --dump-store        print every saved key and value as one JSON object at the end\n"
         "  --screenshot FILE   draw the game and write frame --frames (default 60) to FILE as a PNG\n"
         "                      (off screen when there is no display)\n"
         "  --fps-report        after the run, print fps, CPU time and draw calls per frame, the time\n"
         "                      to the first frame and the peak memory (uncapped unless --fps-cap), then\n"
         "                      the five slowest frames after the first (frame:ms)\n"
         "  --stress-run        draw Level 3 played over and over for 3000 frames (or --frames): the car\n"
         "                      bumps the wall ahead, backs into the bay, wins and is replayed from the win\n"
         "                      panel; with --fps-report the slowest frames are listed\n"
         "  --dump-frame FILE   draw the run and write what its last frame submitted (meshes, cameras,\n"
         "                      draws, sky, light, UI) to FILE, which render_baseline --frame replays\n"
         "  --fps-cap N         draw at most N frames per second (default 60; 0 for no cap; at most 1000)\n"
         "  --window WxH        the window's size (default 1280x720; 720x1280 for portrait)\n"
         "  --save-dir DIR      keep the saved progress (and the log of windowed play) in DIR instead of\n"
         "                      the user's data folder; every scripted run (any option but --window,\n"
         "                      --fps-cap, --ads and --verbose) plays on a fresh in-memory save unless this is given\n"
         "  --ads MODE          how the ad network behaves: fill (the default: every ad fills after a\n"
         "                      short wait), none (nothing fills), fail-init (the network never starts),\n"
         "                      flaky (seeded random failures of every kind)\n"
         "  --verbose           windowed play: print the log here as well as in parking.log beside the save\n"
         "  --help              show this list";
}

// An option given twice keeps its last value: `--level 3 --level 5` leaves 5. Asking for help does
// not stop the parsing, so a bad option after `--help` still produces an error.
CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine options;
  // Tells an ad mode the user typed from the one the options start with; the monkey check below
  // objects only to a typed one.
  bool adsAsked = false;
  // Build indices start at 0, so the last one is one less than the count.
  const int lastScene = kSceneCount - 1;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The option's value, or null when the command line ends first.
    auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
    // Returns the error text, empty on success, and fills `out` only on success. For
    // `--through-menu 151` the text reads "--through-menu needs a number of levels from 1 to 150,
    // not '151'".
    auto number = [&](const char* name, int lowest, int highest, const char* what, std::optional<int>& out) {
      // Taking the value moves the loop index on, so the loop does not meet it again as an option.
      // The next argument is taken whatever it looks like: in `--level --headless` the second word
      // is read as the number and refused.
      const std::string* text = value();
      int parsed = 0;
      if (!text) return std::string(name) + " needs " + what;
      if (!ParseNumber(*text, lowest, highest, parsed)) {
        return std::string(name) + " needs " + what + " from " + std::to_string(lowest) + " to " +
               std::to_string(highest) + ", not " + Quoted(*text);
      }
      out = parsed;
      return std::string();
    };
    // The return type is written out because `return {}` gives the compiler nothing to deduce it
    // from. The path is checked only for being there and not empty; whether it can be opened is
    // not tested here.
    auto path = [&](const char* name, std::filesystem::path& out) -> std::string {
      const std::string* text = value();
      if (!text || text->empty()) return std::string(name) + " needs a file or folder";
      out = *text;
      return {};
    };
    std::string error;
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "--frames") {
      error = number("--frames", 1, CommandLine::kMostFrames, "a number of frames", options.frames);
    } else if (argument == "--level") {
      error = number("--level", 0, CommandLine::kHighestLevel, "a level index", options.level);
    } else if (argument == "--scene") {
      error = number("--scene", 0, lastScene, "a build index", options.scene);
    } else if (argument == "--camera") {
      // Rigs are numbered from 0, so the highest accepted number is one below the rig count.
      error = number("--camera", 0, PlayCameras::kRigCount - 1, "a camera rig", options.camera);
    } else if (argument == "--autopilot") {
      options.autopilot = true;
    } else if (argument == "--through-menu") {
      error = number("--through-menu", 1, kThroughMenuLevels, "a number of levels", options.throughMenu);
    } else if (argument == "--monkey") {
      error = number("--monkey", 0, CommandLine::kHighestMonkeySeed, "a seed", options.monkey);
    } else if (argument == "--validate-levels") {
      options.validateLevels = true;
    } else if (argument == "--dump-store") {
      options.dumpStore = true;
    } else if (argument == "--record") {
      error = path("--record", options.recordFile);
    } else if (argument == "--replay") {
      error = path("--replay", options.replayFile);
    } else if (argument == "--screenshot") {
      error = path("--screenshot", options.screenshotFile);
    } else if (argument == "--fps-cap") {
      // Zero is a valid value here and means no cap, unlike an absent option, which leaves the
      // optional empty.
      error = number("--fps-cap", 0, CommandLine::kHighestFpsCap, "frames per second", options.fpsCap);
    } else if (argument == "--stress-run") {
      options.stressRun = true;
    } else if (argument == "--dump-frame") {
      error = path("--dump-frame", options.dumpFrameFile);
    } else if (argument == "--fps-report") {
      options.fpsReport = true;
    } else if (argument == "--window") {
      const std::string* text = value();
      // The null test must come first, as the text is dereferenced right after it. A refused size
      // leaves the default width and height in place.
      if (!text || !ParseSize(*text, options.windowWidth, options.windowHeight)) {
        error = "--window needs a size such as 1280x720 (each side 64 to 8192)";
        // The offending text is quoted only when there was one; at the end of the command line the
        // message stops after the example.
        if (text) error += ", not " + Quoted(*text);
      }
    } else if (argument == "--ads") {
      const std::string* text = value();
      // The lookup is used just to check the spelling. The options keep the mode's name, and the
      // settings are made from it later.
      if (!text || !platform::AdNetworkSettings::ForMode(*text)) {
        error = std::string("--ads needs one of ") + platform::AdNetworkSettings::ModeNames();
        if (text) error += ", not " + Quoted(*text);
      } else {
        options.adsMode = *text;
        adsAsked = true;
      }
    } else if (argument == "--save-dir") {
      error = path("--save-dir", options.saveDir);
    } else {
      // Stray words end up here too, such as a second value after an option that takes one.
      error = "unknown option " + Quoted(argument) + " (see parking --help)";
    }
    // Every branch leaves its outcome in `error`, so this one test stops at the first bad argument
    // and drops the options read so far.
    if (!error.empty()) return {std::nullopt, error};
  }
  // Seed 0 is a valid seed, so the test is for the option's presence.
  if (options.monkey) {
    // The monkey starts at the boot screen and keeps its recording only when a check fails.
    if (options.level || options.scene || options.camera || options.autopilot || options.validateLevels ||
        options.dumpStore || !options.replayFile.empty() || !options.screenshotFile.empty() || options.fpsReport ||
        options.stressRun || !options.dumpFrameFile.empty() || options.fpsCap) {
      // The cap is refused by presence as well: `--fps-cap 0` with a monkey run ends here.
      return {std::nullopt,
              "--monkey plays the whole game headless from its boot screen; it takes only --frames, --record, "
              "--window, --save-dir, --headless and --ads flaky"};
    }
    // The loop has already applied the general frame limit; this one is tighter. 950000 frames
    // pass there and are refused here.
    if (options.frames && *options.frames > CommandLine::kMostMonkeyFrames) {
      return {std::nullopt, "--monkey plays at most " + std::to_string(CommandLine::kMostMonkeyFrames) +
                                " frames before its tours, not " + std::to_string(*options.frames)};
    }
    // `--ads fill` is refused although it is also the default, while leaving `--ads` out is
    // accepted.
    if (adsAsked && options.adsMode != "flaky") {
      return {std::nullopt, "--monkey plays with the flaky ads, not " + Quoted(options.adsMode)};
    }
  }
  // This also settles `--monkey` with `--through-menu`: the monkey block refuses `--autopilot`, so
  // that pair arrives without it and is turned away here.
  if (options.throughMenu && !options.autopilot) {
    return {std::nullopt, "--through-menu is played by the autopilot: add --autopilot"};
  }
  // An empty optional compares unequal to any number, so `--autopilot` without `--scene` passes
  // this test and the next one.
  if (options.autopilot && options.scene == kBallScene && (options.level || options.throughMenu)) {
    return {std::nullopt, "--autopilot with --scene 3 rolls the ball; it plays no level"};
  }
  // The ball run writes no recording or save dump and has no camera rigs: say so rather
  // than drop the option unseen.
  if (options.autopilot && options.scene == kBallScene &&
      (!options.recordFile.empty() || options.dumpStore || options.camera)) {
    return {std::nullopt, "--autopilot with --scene 3 takes no --record, --dump-store or --camera"};
  }
  // Both would drive the same run, one from its own decisions and one from a recording.
  if (options.autopilot && !options.replayFile.empty()) {
    return {std::nullopt, "--autopilot and --replay cannot be used together"};
  }
  if (!options.recordFile.empty() && (!options.screenshotFile.empty() || options.fpsReport)) {
    return {std::nullopt, "--record runs headless; it cannot be drawn with --screenshot or --fps-report"};
  }
  // `--frames` and `--fps-report` are missing from this list on purpose of use: the usage text
  // offers both with a stress run.
  if (options.stressRun && (options.level || options.autopilot || options.scene || !options.replayFile.empty() ||
                            !options.recordFile.empty())) {
    return {std::nullopt,
            "--stress-run plays its own level; it takes no --level, --scene, --autopilot, --replay or --record"};
  }
  // Kept apart from the earlier recording test so that the message can name `--dump-frame`.
  if (!options.dumpFrameFile.empty() && !options.recordFile.empty()) {
    return {std::nullopt, "--record runs headless; it cannot be drawn with --dump-frame"};
  }
  // The empty error text marks success, and the options are copied into the result.
  return {options, {}};
}
