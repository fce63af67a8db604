#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/store/StoreOpener.h"

namespace {

constexpr const char* kApplicationId = "com.quellstone.carparking";

int RunHeadless(const CommandLine& options) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();

  platform::StoreOptions storeOptions;
  storeOptions.applicationId = kApplicationId;
  storeOptions.saveDirectory = options.saveDir;
  const std::filesystem::path savePath = platform::SaveFilePath(storeOptions);

  platform::EngineConfig config;
  config.scenes = GameScenes();
  config.store = platform::OpenStore(storeOptions);
  const bool persistent = config.store->IsPersistent();
  platform::Engine engine(std::move(config));
  if (engine.sceneTable().Has(0)) (void)engine.LoadSceneAsync(0);
  engine.RunFrames(options.frames);
  engine.store().Flush();

  const double wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("parking: %d frames headless, %.2f s game time, %lld physics steps, %d scenes, %zu objects, store %s, %.3f s wall\n",
              options.frames, engine.time().frameTime(), engine.time().fixedStepCount(), engine.sceneTable().size(),
              engine.objectCount(), persistent ? savePath.string().c_str() : "in memory", wallSeconds);
  return 0;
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
  // There is no window backend yet: every run is headless.
  return RunHeadless(options);
}
