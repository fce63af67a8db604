#include <benchmark/benchmark.h>

#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/RenderFrame.h"

namespace {

/// The level with the most objects: the heaviest play scene to load.
int LargestLevel(const LevelCatalogue& levels) {
  int largest = 0;
  std::size_t most = 0;
  for (int i = 0; i < levels.count(); ++i) {
    if (const LevelSettings* level = levels.settings(i); level && level->barriers.size() > most) {
      most = level->barriers.size();
      largest = i;
    }
  }
  return largest;
}

// From asking for the play scene to its first frame: the scene assembled, the level and the
// car created, every component started and the first frame run. The catalogues are read once
// per run, before the first load, as in the game.
void BM_PlaySceneLoad(benchmark::State& state) {
  const int level = LargestLevel(GameCatalogues::Shared().levels());
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  platform::Engine engine(std::move(config));
  engine.store().SetInt("currentlevel", level);
  for (auto _ : state) {
    (void)engine.LoadSceneAsync(kPlayScene);
    engine.RunFrame();  // the load replaces the scene at the end of this frame
    engine.RunFrame();  // the level controller starts: level and car created, first frame
    benchmark::DoNotOptimize(GameManager::instance.get());
  }
  state.counters["level"] = level;
  state.counters["barriers"] = static_cast<double>(GameCatalogues::Shared().levels().settings(level)->barriers.size());
}
BENCHMARK(BM_PlaySceneLoad)->Unit(benchmark::kMillisecond);

// Working out one frame of the largest level as data (meshes, shadows, glows, cameras and
// widgets), as every renderer does each frame, headless runs included.
void BM_PlaySceneFrameBuild(benchmark::State& state) {
  const int level = LargestLevel(GameCatalogues::Shared().levels());
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  platform::Engine engine(std::move(config));
  engine.store().SetInt("currentlevel", level);
  (void)engine.LoadSceneAsync(kPlayScene);
  for (int i = 0; i < 30; ++i) engine.RunFrame();  // loaded, started, and the car settled
  const platform::FrameBuilder builder;
  const platform::Lighting lighting;
  platform::RenderFrame frame;
  for (auto _ : state) {
    builder.Build(engine, 0.5f, lighting, frame);
    benchmark::DoNotOptimize(frame.opaque.data());
  }
  state.counters["meshes"] = static_cast<double>(frame.opaque.size() + frame.transparent.size());
  state.counters["widgets"] = 0;
  for (const platform::RenderFrame::CanvasPass& pass : frame.canvases) {
    state.counters["widgets"] += static_cast<double>(pass.draws.size());
  }
}
BENCHMARK(BM_PlaySceneFrameBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
