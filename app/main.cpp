#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutopilotRun.h"
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/GameScenes.h"
#include "app/PlaySession.h"
#include "level/Autopilot.h"
#include "level/InputRecording.h"
#include "level/InputReplayer.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/StoreOpener.h"
#include "progression/ProgressKeys.h"

namespace {

constexpr const char* kApplicationId = "com.quellstone.carparking";
constexpr int kDefaultFrames = 600;
constexpr int kScreenshotFrames = 60;
constexpr int kFpsReportFrames = 600;

/// The autopilot rides along in the play scene and drives like a player.
void AddAutopilot(platform::Engine& engine) { engine.CreateObject("Autopilot").AddComponent<Autopilot>(); }

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "offscreen") return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

platform::StoreOptions StoreOptionsFor(const CommandLine& options) {
  platform::StoreOptions store;
  store.applicationId = kApplicationId;
  store.saveDirectory = options.saveDir;
  return store;
}

/// Scripted runs keep away from the player's own save unless a folder is named.
std::unique_ptr<platform::KeyValueStore> ScriptedRunStore(const CommandLine& options) {
  if (options.saveDir.empty()) return nullptr;
  return platform::OpenStore(StoreOptionsFor(options));
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

int PrintSession(const CommandLine& options, const PlaySessionResult& result) {
  std::printf("%s\n", ResultJson(result).c_str());
  if (options.dumpStore) std::printf("%s\n", StoreJson(result.savedKeys).c_str());
  return 0;
}

/// The recording named by --replay, or nothing after one line on what is wrong with it.
std::shared_ptr<const InputRecording> LoadRecording(const CommandLine& options) {
  std::ifstream in(options.replayFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "parking: cannot read the recording %s\n", options.replayFile.string().c_str());
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  InputRecordingLoad load = ParseInputRecording(text.str());
  if (!load.recording) {
    std::fprintf(stderr, "parking: recording %s %s\n", options.replayFile.string().c_str(), load.error.c_str());
    return nullptr;
  }
  return std::make_shared<const InputRecording>(std::move(*load.recording));
}

int RunReplay(const CommandLine& options) {
  const std::shared_ptr<const InputRecording> recording = LoadRecording(options);
  if (!recording) return 2;
  PlaySessionOptions session;
  session.level = recording->level;
  session.car = recording->car;
  session.seed = recording->seed;
  session.replay = recording;
  session.store = ScriptedRunStore(options);
  const PlaySessionResult result = RunPlaySession(std::move(session));
  std::printf("%s\n", PoseJson(result).c_str());
  return PrintSession(options, result);
}

int RunLevelSession(const CommandLine& options) {
  PlaySessionOptions session;
  session.store = ScriptedRunStore(options);
  session.level = options.level.value_or(0);
  if (options.frames) session.maxFrames = *options.frames;
  if (options.autopilot) {
    session.extras = AddAutopilot;
    // The autopilot gives up after its own time limit; the run ends a little later.
    if (!options.frames) session.maxFrames = static_cast<long long>((Autopilot{}.timeLimit + 10) * 60);
  }
  std::shared_ptr<InputRecording> recording;
  if (!options.recordFile.empty()) {
    recording = std::make_shared<InputRecording>();
    session.record = recording;
  }
  const PlaySessionResult result = RunPlaySession(std::move(session));
  if (recording && !WriteFile(options.recordFile, recording->ToJsonLines())) {
    std::fprintf(stderr, "parking: cannot write the recording %s\n", options.recordFile.string().c_str());
    return 1;
  }
  if (recording) std::printf("%s\n", PoseJson(result).c_str());
  return PrintSession(options, result);
}

int RunHeadless(const CommandLine& options) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  const platform::StoreOptions storeOptions = StoreOptionsFor(options);
  const std::filesystem::path savePath = platform::SaveFilePath(storeOptions);

  platform::EngineConfig config;
  config.scenes = GameScenes();
  config.store = platform::OpenStore(storeOptions);
  const bool persistent = config.store->IsPersistent();
  platform::Engine engine(std::move(config));
  const int scene = options.scene.value_or(kBootScene);
  (void)engine.LoadSceneAsync(scene);
  const int frames = options.frames.value_or(kDefaultFrames);
  engine.RunFrames(frames);
  engine.store().Flush();

  const double wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf(
      "parking: %d frames headless, %.2f s game time, %lld physics steps, scene %d, %zu objects, store %s, %.3f s wall\n",
      frames, engine.time().frameTime(), engine.time().fixedStepCount(), engine.activeScene().buildIndex(),
      engine.objectCount(), persistent ? savePath.string().c_str() : "in memory", wallSeconds);
  if (options.dumpStore) std::printf("%s\n", StoreJson(engine.store().Entries()).c_str());
  return 0;
}

/// With no display and nothing asked for: the autopilot plays the first levels off screen and
/// a picture of each is left in the current folder.
int RunHeadlessDemo(const CommandLine& options) {
  constexpr int kDemoLevels = 3;
  constexpr long long kDemoFrames = 60 * 12;
  int status = 0;
  for (int level = 0; level < kDemoLevels; ++level) {
    DesktopRunOptions demo;
    demo.level = level;
    demo.frames = kDemoFrames;
    demo.screenshotFile = std::filesystem::current_path() / ("parking-demo-level" + std::to_string(level + 1) + ".png");
    demo.store = ScriptedRunStore(options);
    if (!demo.store) demo.store = std::make_unique<platform::MemoryKeyValueStore>();
    demo.offscreen = true;
    demo.vsync = false;
    demo.frameRateCap = 0;
    demo.playSceneExtras = AddAutopilot;
    const std::filesystem::path shot = demo.screenshotFile;
    const int result = RunWindowed(std::move(demo));
    if (result == 0) {
      std::printf("parking: demo level %d: %s\n", level + 1, shot.string().c_str());
    } else {
      status = result;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const CommandLineResult parsed = ParseCommandLine(arguments);
  if (!parsed.options) {
    std::fprintf(stderr, "parking: %s\n", parsed.error.c_str());
    return 2;
  }
  const CommandLine& options = *parsed.options;
  if (options.help) {
    std::printf("%s\n", CommandLine::Usage().c_str());
    return 0;
  }
  if (options.validateLevels) return ValidateLevels(std::cout);
  const bool drawing = !options.screenshotFile.empty() || options.fpsReport;
  if (!options.replayFile.empty() && !drawing) return RunReplay(options);
  const bool asked = options.headless || options.level || options.scene || options.frames || options.autopilot ||
                     !options.recordFile.empty() || options.dumpStore;
  if (!drawing && !asked && !HasDisplay()) return RunHeadlessDemo(options);
  if (!drawing && (options.headless || options.autopilot || !options.recordFile.empty() || !HasDisplay())) {
    if (options.level || options.autopilot || !options.recordFile.empty()) return RunLevelSession(options);
    return RunHeadless(options);
  }
  DesktopRunOptions desktop;
  desktop.scene = options.scene;
  desktop.level = options.level;
  desktop.frames = options.frames.value_or(drawing && !options.fpsReport ? kScreenshotFrames : 0);
  if (options.fpsReport && !options.frames) desktop.frames = kFpsReportFrames;
  desktop.screenshotFile = options.screenshotFile;
  desktop.fpsReport = options.fpsReport;
  desktop.saveDir = options.saveDir;
  desktop.width = options.windowWidth;
  desktop.height = options.windowHeight;
  desktop.offscreen = !HasDisplay();
  desktop.vsync = !options.fpsReport;
  desktop.frameRateCap = options.fpsCap.value_or(options.fpsReport || drawing ? 0 : 60);
  if (options.autopilot) {
    desktop.playSceneExtras = AddAutopilot;
  }
  if (options.autopilot || !options.replayFile.empty()) {
    desktop.store = ScriptedRunStore(options);
    if (!desktop.store) desktop.store = std::make_unique<platform::MemoryKeyValueStore>();
  }
  if (!options.replayFile.empty()) {
    desktop.simulatedClock = true;
    desktop.playerInput = false;
    // A recording drawn: the same run as its headless replay, frame by frame on screen.
    const std::shared_ptr<const InputRecording> recording = LoadRecording(options);
    if (!recording) return 2;
    desktop.level = recording->level;
    desktop.car = recording->car;
    desktop.randomSeed = recording->seed;
    if (!options.frames) desktop.frames = std::max<long long>(recording->endFrame, 1);
    desktop.playSceneExtras = [recording](platform::Engine& engine) {
      engine.CreateObject("InputReplayer").AddComponent<InputReplayer>().recording = recording;
    };
  }
  return RunWindowed(std::move(desktop));
}
