#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/AdsForRun.h"
#include "app/AutopilotRun.h"
#include "app/BallAutopilotRun.h"
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/GameScenes.h"
#include "app/MonkeyChecks.h"
#include "app/MonkeyRun.h"
#include "app/PlaySession.h"
#include "app/PlaySessionWatch.h"
#include "app/RecordingFile.h"
#include "app/RunMode.h"
#include "app/SessionRun.h"
#include "app/StressRun.h"
#include "app/ThroughMenuRun.h"
#include "app/WindowedPlayLog.h"
#include "level/Autopilot.h"
#include "level/GameCatalogues.h"
#include "level/InputRecording.h"
#include "level/InputReplayer.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/StoreOpener.h"
#include "progression/ProgressKeys.h"
#include "testscenes/BallAutopilot.h"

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

/// Scripted runs keep away from the player's own save unless a folder is named. A camera
/// rig asked for is written as if the player had chosen it.
std::unique_ptr<platform::KeyValueStore> ScriptedRunStore(const CommandLine& options) {
  std::unique_ptr<platform::KeyValueStore> store = options.saveDir.empty()
                                                       ? std::make_unique<platform::MemoryKeyValueStore>()
                                                       : platform::OpenStore(StoreOptionsFor(options));
  if (options.camera) store->SetInt(ProgressKeys::CurrentCamera.name, *options.camera);
  return store;
}

/// The ads of a scripted run: the asked-for mode, a simulated viewer, and the consent answer
/// kept beside the save only when a save folder is named.
AdsForRun ScriptedRunAds(const CommandLine& options, std::uint64_t seed = AdsForRun{}.seed) {
  AdsForRun ads;
  ads.mode = options.adsMode;
  ads.seed = seed;
  if (!options.saveDir.empty()) ads.consentFile = ConsentFileBeside(platform::SaveFilePath(StoreOptionsFor(options)));
  return ads;
}

/// One line on the console about this run; values from outside come in escaped.
void Say(const std::string& line) { std::fprintf(stderr, "parking: %s\n", line.c_str()); }

int PrintSession(const CommandLine& options, const PlaySessionResult& result) {
  std::printf("%s\n", ResultJson(result).c_str());
  if (options.dumpStore) std::printf("%s\n", StoreJson(result.savedKeys).c_str());
  return 0;
}

/// Frames an autopilot run gets when none are asked for: the autopilot gives up after its
/// own time limit, and the run ends a little later.
long long AutopilotSessionFrames() { return static_cast<long long>((Autopilot{}.timeLimit + 10) * 60); }

/// Past the catalogue the level controller draws one of the later levels, as it does for a
/// player who has played them all; a script asking for such an index hears about it.
void NoteLevelPastTheCatalogue(std::optional<int> level) {
  const int count = GameCatalogues::Shared().levels().count();
  if (!level || *level < count) return;
  Say("level index " + std::to_string(*level) + " is past the last of the " + std::to_string(count) +
      " levels; as for a player who has played them all, one of the later levels is drawn at random");
}

/// The play-scene recording read from --replay, or nothing after one line on what is wrong with it.
std::shared_ptr<const InputRecording> CheckedRecording(const CommandLine& options, const RecordingFile::Load& load) {
  if (load.session) {
    Say("recording " + platform::Log::Printable(options.replayFile.string()) +
        " is a session from the boot scene; it replays headless only (--headless --replay)");
    return nullptr;
  }
  if (!load.recording) {
    Say(load.error);
    return nullptr;
  }
  const int cars = static_cast<int>(GameCatalogues::Shared().cars().templates.size());
  if (load.recording->car >= cars) {
    Say("recording " + platform::Log::Printable(options.replayFile.string()) + " line 1: car " +
        std::to_string(load.recording->car) + " is not in the car list (0 to " + std::to_string(cars - 1) + ")");
    return nullptr;
  }
  if (load.recording->endFrame > load.recording->PlaybackFrames()) {
    Say("recording " + platform::Log::Printable(options.replayFile.string()) + " ends at frame " +
        std::to_string(load.recording->endFrame) + "; the replay stops at frame " +
        std::to_string(load.recording->PlaybackFrames()));
  }
  return load.recording;
}

std::shared_ptr<const InputRecording> LoadRecording(const CommandLine& options) {
  return CheckedRecording(options, RecordingFile::Read(options.replayFile));
}

/// A session from the boot scene, played to its end frame: its result line, then the keys.
int RunSessionReplay(const CommandLine& options, const SessionRecording& recording) {
  // A monkey's run is judged again by its checks, so the replay fails as the run did.
  std::optional<MonkeyChecks> checks;
  std::vector<SessionObserver*> observers;
  if (recording.monkeyFrames > 0) observers.push_back(&checks.emplace(recording.seed, recording.monkeyFrames));
  const SessionRunResult result =
      ReplaySession(recording, ScriptedRunStore(options), ScriptedRunAds(options), std::move(observers));
  if (checks && checks->failed()) {
    std::printf("%s\n",
                MonkeyFailureLine(recording.seed, checks->failedAt(), checks->check(), checks->detail()).c_str());
    return 1;
  }
  for (const std::string& refused : result.refused) Say("replay " + refused);
  std::printf("%s\n", SessionResultJson(result).c_str());
  if (options.dumpStore) std::printf("%s\n", StoreJson(result.savedKeys).c_str());
  return result.refused.empty() ? 0 : 1;
}

int RunReplay(const CommandLine& options) {
  const RecordingFile::Load load = RecordingFile::Read(options.replayFile);
  if (load.session) return RunSessionReplay(options, *load.session);
  const std::shared_ptr<const InputRecording> recording = CheckedRecording(options, load);
  if (!recording) return 2;
  PlaySessionOptions session;
  session.level = recording->level;
  session.car = recording->car;
  session.seed = recording->seed;
  session.replay = recording;
  session.store = ScriptedRunStore(options);
  session.ads = ScriptedRunAds(options, recording->seed);
  session.ads.mode = recording->ads;
  const PlaySessionResult result = RunPlaySession(std::move(session));
  std::printf("%s\n", PoseJson(result).c_str());
  return PrintSession(options, result);
}

int RunLevelSession(const CommandLine& options) {
  if (!options.recordFile.empty() && options.frames && *options.frames > InputRecording::kLongestReplayFrames) {
    Say("--record keeps at most " + std::to_string(InputRecording::kLongestReplayFrames) +
        " frames (a replay stops there), not " + std::to_string(*options.frames));
    return 2;
  }
  NoteLevelPastTheCatalogue(options.level);
  PlaySessionOptions session;
  session.store = ScriptedRunStore(options);
  session.ads = ScriptedRunAds(options, session.seed);
  session.level = options.level.value_or(0);
  if (options.frames) session.maxFrames = *options.frames;
  if (options.autopilot) {
    session.extras = AddAutopilot;
    if (!options.frames) session.maxFrames = AutopilotSessionFrames();
  }
  std::shared_ptr<InputRecording> recording;
  if (!options.recordFile.empty()) {
    recording = std::make_shared<InputRecording>();
    session.record = recording;
  }
  const PlaySessionResult result = RunPlaySession(std::move(session));
  if (recording) {
    const std::string error = RecordingFile::Write(options.recordFile, *recording);
    if (!error.empty()) {
      Say(error);
      return 1;
    }
    std::printf("%s\n", PoseJson(result).c_str());
  }
  return PrintSession(options, result);
}

/// The ball scene under its autopilot: one result line once the game-over window appears.
int RunBallSession(const CommandLine& options) {
  BallAutopilotRunOptions run;
  run.store = ScriptedRunStore(options);
  run.screenWidth = options.windowWidth;
  run.screenHeight = options.windowHeight;
  if (options.frames) run.timeLimit = *options.frames * platform::Engine::kHeadlessFrameSeconds;
  const BallAutopilotResult result = PlayBallSceneWithAutopilot(std::move(run));
  std::printf("%s\n", BallAutopilotResultJson(result).c_str());
  return result.gameOver ? 0 : 1;
}

int RunHeadless(const CommandLine& options) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  const platform::StoreOptions storeOptions = StoreOptionsFor(options);
  const std::filesystem::path savePath = platform::SaveFilePath(storeOptions);

  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  config.store = ScriptedRunStore(options);
  const bool persistent = config.store->IsPersistent();
  config.ads = ScriptedRunAds(options).MakeNetwork();
  platform::Engine engine(std::move(config));
  const int scene = options.scene.value_or(kBootScene);
  // The boot scene brings the ads up itself; a run that starts later does it first.
  if (scene != kBootScene) (void)BringUpAdsAsTheBootSceneDoes(engine);
  (void)engine.LoadSceneAsync(scene);
  const int frames = options.frames.value_or(kDefaultFrames);
  engine.RunFrames(frames);
  engine.store().Flush();

  const double wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf(
      "parking: %d frames headless, %.2f s game time, %lld physics steps, scene %d, %zu objects, store %s, %.3f s "
      "wall\n",
      frames, engine.time().frameTime(), engine.time().fixedStepCount(), engine.activeScene().buildIndex(),
      engine.objectCount(), persistent ? savePath.string().c_str() : "in memory", wallSeconds);
  if (options.dumpStore) std::printf("%s\n", StoreJson(engine.store().Entries()).c_str());
  return 0;
}

/// The seeded careless player: one line when every check held, exit 1 with the failure and
/// its recording when one did not.
int RunMonkeySession(const CommandLine& options) {
  MonkeyRunOptions run;
  run.seed = static_cast<std::uint64_t>(*options.monkey);
  run.frames = options.frames.value_or(CommandLine::kMonkeyFrames);
  // A named save folder is played on as it stands; otherwise the seed makes up the save.
  if (!options.saveDir.empty()) run.store = ScriptedRunStore(options);
  run.ads = ScriptedRunAds(options, run.seed);
  run.ads.mode = "flaky";
  run.width = options.windowWidth;
  run.height = options.windowHeight;
  run.recordFile = options.recordFile;
  run.keepRecording = !options.recordFile.empty();
  return RunMonkey(std::move(run)).passed ? 0 : 1;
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
    demo.offscreen = true;
    demo.vsync = false;
    demo.frameRateCap = 0;
    demo.playSceneExtras = AddAutopilot;
    demo.ads = ScriptedRunAds(options);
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

DesktopRunOptions WindowOptionsFor(const CommandLine& options) {
  DesktopRunOptions desktop;
  desktop.scene = options.scene;
  desktop.level = options.level;
  desktop.saveDir = options.saveDir;
  desktop.width = options.windowWidth;
  desktop.height = options.windowHeight;
  desktop.offscreen = !HasDisplay();
  return desktop;
}

int RunWindowedPlay(const CommandLine& options) {
  const WindowedPlayLog log(platform::SaveFilePath(StoreOptionsFor(options)).parent_path(), options.verbose);
  if (!log.notice().empty()) Say(log.notice());
  DesktopRunOptions desktop = WindowOptionsFor(options);
  // The device's target frame rate (60 once the boot scene has set it) unless --fps-cap says.
  desktop.frameRateCap = options.fpsCap;
  // The player answers the ads and the consent form; the answer outlives the run.
  desktop.ads.mode = options.adsMode;
  desktop.ads.simulatedViewer = false;
  desktop.ads.consentFile = ConsentFileBeside(platform::SaveFilePath(StoreOptionsFor(options)));
  return RunWindowed(std::move(desktop));
}

/// A scripted run in a window (or off screen): screenshots, frame figures, a drawn replay
/// or autopilot, a level or scene opened straight away.
int RunDrawn(const CommandLine& options) {
  const bool picture = !options.screenshotFile.empty();
  DesktopRunOptions desktop = WindowOptionsFor(options);
  const bool measured = options.fpsReport || options.stressRun || !options.dumpFrameFile.empty();
  desktop.frames = options.frames.value_or(options.stressRun ? StressRun::kFrames
                                           : measured        ? kFpsReportFrames
                                           : picture         ? kScreenshotFrames
                                                             : 0);
  desktop.screenshotFile = options.screenshotFile;
  desktop.frameDumpFile = options.dumpFrameFile;
  desktop.fpsReport = options.fpsReport;
  desktop.vsync = !measured;
  // Pictures and figures come as fast as the machine draws; anything else at a player's pace.
  desktop.frameRateCap = options.fpsCap.value_or(picture || measured ? 0 : 60);
  desktop.store = ScriptedRunStore(options);
  desktop.ads = ScriptedRunAds(options);
  NoteLevelPastTheCatalogue(options.level);

  // The autopilot's run ends with the same result line as headless; with nothing but
  // --fps-report it also runs as long, ending when the level does.
  auto watch = std::make_shared<PlaySessionWatch>();
  auto result = std::make_shared<PlaySessionResult>();
  const bool ballAutopilot = options.autopilot && options.scene == kBallScene;
  if (ballAutopilot) {
    // The ball's autopilot takes the pad; the picture shows the frame asked for.
    desktop.ballSceneExtras = [](platform::Engine& engine) {
      engine.CreateObject("BallAutopilot").AddComponent<BallAutopilot>();
    };
  } else if (options.autopilot) {
    desktop.playSceneExtras = AddAutopilot;
    const bool untilTheEnd = !options.frames && options.screenshotFile.empty();
    if (untilTheEnd) desktop.frames = AutopilotSessionFrames();
    desktop.afterFrame = [watch, untilTheEnd](platform::Engine& engine) {
      return watch->Observe(engine) || !untilTheEnd;
    };
    desktop.atEnd = [watch, result](platform::Engine& engine) { *result = watch->Result(engine); };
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
    desktop.ads.seed = recording->seed;
    desktop.ads.mode = recording->ads;
    if (!options.frames) desktop.frames = std::max<long long>(recording->PlaybackFrames(), 1);
    desktop.runStart = std::make_shared<RunStart>();
    desktop.playSceneExtras = [recording, start = desktop.runStart](platform::Engine& engine) {
      auto& replayer = engine.CreateObject("InputReplayer").AddComponent<InputReplayer>();
      replayer.recording = recording;
      replayer.framesBefore = start->frames;
    };
  }
  if (options.stressRun) StressRun::Prepare(desktop);
  const int status = RunWindowed(std::move(desktop));
  if (options.autopilot && !ballAutopilot && status != 3) {
    std::printf("%s\n", ResultJson(*result).c_str());
    if (options.dumpStore) std::printf("%s\n", StoreJson(result->savedKeys).c_str());
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const CommandLineResult parsed = ParseCommandLine(arguments);
  if (!parsed.options) {
    Say(parsed.error);
    return 2;
  }
  const CommandLine& options = *parsed.options;
  switch (ChooseRunMode(options, HasDisplay())) {
    case RunMode::Help:
      std::printf("%s\n", CommandLine::Usage().c_str());
      return 0;
    case RunMode::Monkey:
      return RunMonkeySession(options);
    case RunMode::ValidateLevels:
      return ValidateLevels(std::cout, 0, options.camera);
    case RunMode::ThroughMenu: {
      ThroughMenuOptions run;
      run.levels = *options.throughMenu;
      run.dumpStore = options.dumpStore;
      run.ads = ScriptedRunAds(options);
      run.store = ScriptedRunStore(options);
      return RunThroughMenu(std::move(run), stdout);
    }
    case RunMode::Replay:
      return RunReplay(options);
    case RunMode::Demo:
      return RunHeadlessDemo(options);
    case RunMode::LevelSession:
      return RunLevelSession(options);
    case RunMode::BallSession:
      return RunBallSession(options);
    case RunMode::HeadlessFrames:
      return RunHeadless(options);
    case RunMode::Drawn:
      return RunDrawn(options);
    case RunMode::WindowedPlay:
      return RunWindowedPlay(options);
  }
  return 0;
}
