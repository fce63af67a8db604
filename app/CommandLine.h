#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// What the player or a script asked for on the command line.
struct CommandLine {
  bool headless = false;
  bool help = false;
  int frames = 600;  ///< frames to run headless
  std::filesystem::path saveDir;

  /// One line listing every option.
  static std::string Usage();
};

/// The parsed options, or the one-line reason they were refused.
struct CommandLineResult {
  std::optional<CommandLine> options;
  std::string error;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);
