/*
 * Picks one kind of run by testing the options in order of precedence: the first match wins, so
 * reordering the tests changes the result.
 */
#include "app/RunKind.h"

RunKind ChooseRun(const CommandLine& options, bool hasDisplay) {
  if (options.help) return RunKind::Help;
  if (options.validateLevels) return RunKind::ValidateLevels;
  const bool drawing = !options.screenshotFile.empty() || options.fpsReport;
  if (!options.replayFile.empty() && !drawing) return RunKind::Replay;
  if (drawing) return RunKind::Drawn;
  const bool asked = options.headless || options.level || options.scene || options.frames || options.autopilot ||
                     !options.recordFile.empty() || options.dumpStore;
  // Has to come before the next test, which would otherwise turn an empty command line without a
  // display into HeadlessFrames.
  if (!asked && !hasDisplay) return RunKind::Demo;
  if (options.headless || options.autopilot || !options.recordFile.empty() || !hasDisplay) {
    if (options.level || options.autopilot || !options.recordFile.empty()) return RunKind::LevelSession;
    return RunKind::HeadlessFrames;
  }
  return options.IsWindowedPlay() ? RunKind::WindowedPlay : RunKind::Drawn;
}
