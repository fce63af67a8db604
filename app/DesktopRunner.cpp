#include "app/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/GameScenes.h"
#include "app/PlaySession.h"
#include "app/SlowestFrames.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/ProcessFigures.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/store/StoreOpener.h"
#include "platform/window/SdlWindow.h"
#include "progression/ProgressKeys.h"

namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program's statics start, which is as close to the process start as
// portable code gets: the first-frame figure then includes loading the libraries' statics.
const Clock::time_point kProcessStart = Clock::now();

constexpr double kLongestFrameSeconds = 0.25;  // a stall (a debugger, a dragged window) does not fast-forward the game

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

double FramePeriodSeconds(std::optional<int> frameRateCap, const platform::DeviceServices& device) {
  const int framesPerSecond = frameRateCap.value_or(device.targetFrameRate());
  return framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
}

int RunWindowed(DesktopRunOptions options) {
  if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  platform::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.vsync = options.vsync && !options.offscreen;
  windowOptions.hidden = options.offscreen;
  auto opened = platform::SdlWindow::Open(windowOptions);
  if (!opened.window) {
    platform::Log::Error(opened.error);
    return 3;
  }
  platform::SdlWindow& window = *opened.window;
  auto created = platform::GlRenderer::Create(window.gles());
  if (!created.renderer) {
    platform::Log::Error(created.error);
    return 3;
  }
  platform::GlRenderer* renderer = created.renderer.get();

  platform::StoreOptions storeOptions;
  storeOptions.applicationId = options.applicationId;
  storeOptions.saveDirectory = options.saveDir;
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared(), options.playSceneExtras, options.ballSceneExtras);
  config.store = options.store ? std::move(options.store) : platform::OpenStore(storeOptions);
  if (!options.inputSource && options.playerInput) {
    // The player's mouse, keys and fingers, read straight from SDL's queue.
    auto input = std::make_unique<platform::SdlInputSource>(window.sdlWindow());
    input->PumpEvents(nullptr);
    options.inputSource = std::move(input);
  }
  const bool hasInputSource = options.inputSource != nullptr;
  config.inputSource = std::move(options.inputSource);
  // Silent (the engine's null device) when there is no sound device.
  config.audio = platform::OpenAlAudioDevice::Open();
  config.renderer = std::move(created.renderer);
  // Memory from the system, links to the desktop's opener; the settings the game makes
  // there (frame rate, screen sleep, texture limit) are read back below and by the renderer.
  platform::DesktopDeviceOptions deviceOptions;
  deviceOptions.applicationIdentifier = options.applicationId;
  config.device = std::make_unique<platform::DesktopDeviceServices>(std::move(deviceOptions));
  window.UpdateScreen(config.screen);
  if (options.level) config.store->SetInt(ProgressKeys::CurrentLevel.name, *options.level);
  if (options.car) SelectCarForRun(*config.store, *options.car);
  if (options.camera) config.store->SetInt(ProgressKeys::CurrentCamera.name, *options.camera);
  if (options.randomSeed) config.randomSeed = *options.randomSeed;
  // The engine goes before the window: its render textures and meshes free their GL
  // objects while the context still exists.
  config.ads = options.ads.MakeNetwork();
  auto engine = std::make_unique<platform::Engine>(std::move(config));
  const int firstScene = options.level ? kPlayScene : options.scene.value_or(kBootScene);
  // The boot scene brings the ads up itself; a run that starts later does it first.
  if (firstScene != kBootScene) {
    const RunStart start = BringUpAdsAsTheBootSceneDoes(*engine);
    if (options.runStart) *options.runStart = start;
  }
  (void)engine->LoadSceneAsync(firstScene);

  const long long shotFrame = options.screenshotFrame > 0 ? options.screenshotFrame : options.frames;
  int result = 0;
  long long frame = 0;
  double cpuMilliseconds = 0;
  double firstFrameMilliseconds = 0;
  long long drawCalls = 0;
  // Kept from the start so no frame of play grows it; a run until the window closes keeps none.
  std::vector<float> frameMilliseconds;
  if (options.fpsReport) frameMilliseconds.reserve(static_cast<std::size_t>(options.frames));
  const Clock::time_point loopStart = Clock::now();
  Clock::time_point last = loopStart;
  while (options.frames == 0 || frame < options.frames) {
    const Clock::time_point workStart = Clock::now();
    if (!options.frameDumpFile.empty() && frame + 1 == options.frames) renderer->DumpNextFrame(options.frameDumpFile);
    const platform::SdlWindow::Requests requests = window.PollRequests(hasInputSource);
    // Escape pauses the level (the keyboard driver); only closing the window quits.
    if (requests.close || engine->quitRequested()) break;
    window.UpdateScreen(engine->screen());
    window.FollowSleepTimeout(engine->device().sleepTimeout());
    const Clock::time_point now = Clock::now();
    const double delta = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrameSeconds);
    last = now;
    const double cpuBefore = platform::ProcessFigures::ThreadCpuMilliseconds();
    // Off screen the clock is simulated like any headless run, so a screenshot of frame N
    // shows the same moment on every machine.
    const bool simulated = frame == 0 || options.offscreen || options.simulatedClock;
    engine->RunFrame(simulated ? platform::Engine::kHeadlessFrameSeconds : delta);
    cpuMilliseconds += platform::ProcessFigures::ThreadCpuMilliseconds() - cpuBefore;
    drawCalls += renderer->glDrawCalls();
    ++frame;
    if (!options.screenshotFile.empty() && frame == shotFrame) {
      const platform::Screen& screen = engine->screen();
      std::string error;
      if (!platform::WritePng(platform::ReadScreenPixels(screen.width, screen.height), options.screenshotFile, error)) {
        platform::Log::Error(error);
        result = 1;
      }
    }
    window.SwapBuffers();
    if (frameMilliseconds.size() < frameMilliseconds.capacity()) {
      frameMilliseconds.push_back(static_cast<float>(Milliseconds(Clock::now() - workStart)));
    }
    if (frame == 1) firstFrameMilliseconds = Milliseconds(Clock::now() - kProcessStart);
    if (options.afterFrame && !options.afterFrame(*engine)) break;
    if (const double period = FramePeriodSeconds(options.frameRateCap, engine->device()); period > 0) {
      // Sleep out the rest of the frame instead of spinning (vsync may be off or missing).
      std::this_thread::sleep_until(now +
                                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period)));
    }
  }
  engine->store().Flush();
  const double seconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
  if (options.atEnd) options.atEnd(*engine);
  const std::string frameDumpError = renderer->frameDumpError();
  engine.reset();  // the renderer goes with it

  if (options.fpsReport && frame > 0) {
    std::printf("fps=%.1f cpu_ms=%.2f draw_calls=%lld first_frame_ms=%.0f peak_rss_mb=%.1f\n",
                seconds > 0 ? static_cast<double>(frame) / seconds : 0.0, cpuMilliseconds / static_cast<double>(frame),
                drawCalls / frame, firstFrameMilliseconds, platform::ProcessFigures::PeakRssMegabytes());
    std::printf("%s\n", SlowestFramesLine(frameMilliseconds, DesktopRunOptions::kSlowestFramesReported).c_str());
  }
  if (!options.frameDumpFile.empty()) {
    if (!frameDumpError.empty()) {
      platform::Log::Error(frameDumpError);
      result = 1;
    } else if (frame < options.frames) {
      platform::Log::Error("[Render] the run ended before its last frame; no frame written to " +
                           platform::Log::Printable(options.frameDumpFile.string()));
      result = 1;
    }
  }
  if (!options.screenshotFile.empty() && frame < shotFrame) {
    platform::Log::Error("[Render] the run ended before frame " + std::to_string(shotFrame) +
                         "; no screenshot written to " + platform::Log::Printable(options.screenshotFile.string()));
    result = 1;
  }
  return result;
}
