/*
 * Times one engine frame over a thousand objects that each carry one small updating component, and
 * reports throughput per object rather than per frame.
 */
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"

namespace {

/// A per-frame component that does a little work, like a spinner.
class Spinner : public platform::Component {
 protected:
  void Update() override { angle_ += 90.0f * engine().time().deltaTime(); }

 private:
  float angle_ = 0;
};

void BM_Frame1000Objects(benchmark::State& state) {
  platform::TestWorld world;
  world.Build([](platform::Engine& engine) {
    for (int i = 0; i < 1000; ++i) engine.CreateObject("spinner" + std::to_string(i)).AddComponent<Spinner>();
  });
  // Run before timing, so one-off work in the first two frames stays out of the figure.
  world.RunFrames(2);
  for (auto _ : state) world.RunFrame();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Objects);

}  // namespace
