#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// What the player or a script asked for on the command line.
struct CommandLine {
  /// Upper bounds of the numeric options: far beyond any real use, small enough that no
  /// arithmetic on them (a level index plus one, frames times a frame's length) overflows.
  static constexpr int kMostFrames = 1'000'000;    ///< about 4.6 hours at 60 frames per second
  static constexpr int kHighestLevel = 1'000'000;  ///< level index; past the catalogue a later level is drawn
  static constexpr int kHighestFpsCap = 1000;      ///< frames per second
  static constexpr int kHighestMonkeySeed = 2'147'483'647;
  static constexpr int kMonkeyFrames = 20'000;  ///< a monkey's frames when --frames is not given
  /// A monkey's frames at most: its tours after them must still fit a recording's frames.
  static constexpr int kMostMonkeyFrames = 900'000;

  bool headless = false;
  bool help = false;
  bool verbose = false;       ///< windowed play also echoes its log to the console
  std::optional<int> frames;  ///< frames to run headless (600 when not given)
  std::filesystem::path saveDir;
  std::optional<int> level;  ///< start in the play scene at this level index
  std::optional<int> scene;  ///< start at this build index
  /// Play with this camera rig (0 to 4), as if the player had last chosen it.
  std::optional<int> camera;
  bool autopilot = false;
  /// Levels 1 to N played from the boot screen through the menu, the autopilot driving.
  std::optional<int> throughMenu;
  bool validateLevels = false;
  bool dumpStore = false;
  std::filesystem::path recordFile;
  std::filesystem::path replayFile;
  std::filesystem::path screenshotFile;  ///< a PNG of the last frame (with --frames)
  bool fpsReport = false;
  /// The frame-smoothness run (see StressRun): drawn, its slowest frames in the fps report.
  bool stressRun = false;
  /// What the last drawn frame submitted, written here for render_baseline to replay.
  std::filesystem::path dumpFrameFile;
  std::optional<int> fpsCap;  ///< frames per second at most (0: uncapped)
  /// A careless player made up from this seed plays the whole game headless, checked every frame.
  std::optional<int> monkey;
  /// How the stand-in ad network behaves: "fill", "none", "fail-init" or "flaky".
  std::string adsMode = "fill";
  int windowWidth = 1280;  ///< window (or off-screen picture) size, points
  int windowHeight = 720;

  /// True for the player's own game in a window: nothing but window size, frame cap, save
  /// folder, the ads mode and --verbose asked for. Every other run is scripted: it plays on a fresh
  /// in-memory save unless --save-dir is given, and logs to standard error.
  bool IsWindowedPlay() const;

  /// Every option, one per line.
  static std::string Usage();
};

/// The parsed options, or the one-line reason they were refused.
struct CommandLineResult {
  std::optional<CommandLine> options;
  std::string error;
};

/// Refusal lines quote the offending values escaped (see platform::Log::Printable).
CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);
