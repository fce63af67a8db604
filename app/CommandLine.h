#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// What the player or a script asked for on the command line.
struct CommandLine {
  bool headless = false;
  bool help = false;
  std::optional<int> frames;  ///< frames to run headless (600 when not given)
  std::filesystem::path saveDir;
  std::optional<int> level;   ///< start in the play scene at this level index
  std::optional<int> scene;   ///< start at this build index
  bool autopilot = false;
  bool validateLevels = false;
  bool dumpStore = false;
  std::filesystem::path recordFile;
  std::filesystem::path replayFile;
  std::filesystem::path screenshotFile;  ///< a PNG of the last frame (with --frames)
  bool fpsReport = false;
  std::optional<int> fpsCap;  ///< frames per second at most (0: uncapped)
  int windowWidth = 1280;     ///< window (or off-screen picture) size, points
  int windowHeight = 720;

  /// Every option, one per line.
  static std::string Usage();
};

/// The parsed options, or the one-line reason they were refused.
struct CommandLineResult {
  std::optional<CommandLine> options;
  std::string error;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);
