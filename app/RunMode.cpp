#include "app/RunMode.h"

#include "app/GameScenes.h"

namespace {

/// A screenshot or frame figures: frames are drawn, with or without a display.
bool DrawsFrames(const CommandLine& commandLine) {
  return !commandLine.screenshotFile.empty() || commandLine.fpsReport || commandLine.stressRun ||
         !commandLine.dumpFrameFile.empty();
}

/// A level is played through a session: asked for by index, by the autopilot or to record.
bool PlaysALevel(const CommandLine& commandLine) {
  return commandLine.level || commandLine.autopilot || !commandLine.recordFile.empty();
}

/// Anything beyond window size, frame cap, save folder and --verbose.
bool AsksForARun(const CommandLine& commandLine) {
  return commandLine.headless || commandLine.scene || commandLine.frames || commandLine.dumpStore ||
         PlaysALevel(commandLine);
}

/// Runs that never open a window: asked to, driven by the autopilot or recording (whose
/// runs must not wait on a drawn frame), or with no display to open one on.
bool StaysHeadless(const CommandLine& commandLine, bool hasDisplay) {
  return commandLine.headless || commandLine.autopilot || !commandLine.recordFile.empty() || !hasDisplay;
}

}  // namespace

RunMode ChooseRunMode(const CommandLine& commandLine, bool hasDisplay) {
  if (commandLine.help) return RunMode::Help;
  if (commandLine.monkey) return RunMode::Monkey;
  if (commandLine.validateLevels) return RunMode::ValidateLevels;
  if (commandLine.throughMenu) return RunMode::ThroughMenu;
  if (DrawsFrames(commandLine)) return RunMode::Drawn;
  if (!commandLine.replayFile.empty()) return RunMode::Replay;
  if (!AsksForARun(commandLine) && !hasDisplay) return RunMode::Demo;
  if (commandLine.autopilot && commandLine.scene == kBallScene) return RunMode::BallSession;
  if (StaysHeadless(commandLine, hasDisplay)) {
    return PlaysALevel(commandLine) ? RunMode::LevelSession : RunMode::HeadlessFrames;
  }
  return commandLine.IsWindowedPlay() ? RunMode::WindowedPlay : RunMode::Drawn;
}
