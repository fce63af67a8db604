#include <benchmark/benchmark.h>

#include <cmath>

#include "core/Quaternion.h"
#include "level/LevelMeshes.h"
#include "level/LevelPrefabsBuilder.h"
#include "level/LevelSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr float kBarrierSpacing = 2.5f;  // (m) between neighbours in the grid

// A square grid of cones and walls on one wide ground, the spot past its far edge: a course
// far larger than any shipped level, to show how a load grows with its barriers.
LevelSettings GeneratedCourse(int barriers) {
  LevelSettings level;
  level.name = "generated";
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(barriers))));
  const float extent = side * kBarrierSpacing;
  level.ground.width = extent + 20;
  level.ground.length = extent + 40;
  level.ground.centerZ = extent / 2;
  level.spawn.position = {0, 0, -10};
  level.spot.position = {0, 0, extent + 10};
  level.spot.triggerSize = {1, 1.5f, 1};
  for (int i = 0; i < barriers; ++i) {
    BarrierSettings barrier;
    barrier.kind = i % 2 == 0 ? BarrierKind::Cone : BarrierKind::Wall;
    barrier.position = {(i % side) * kBarrierSpacing - extent / 2, 0, (i / side) * kBarrierSpacing};
    barrier.yaw = static_cast<float>((i * 37) % 360);
    barrier.size = barrier.kind == BarrierKind::Cone ? core::Vector3{0.4f, 0.7f, 0.4f} : core::Vector3{0.3f, 1, 2};
    barrier.color = {0.9f, 0.4f, 0.1f, 1};
    level.barriers.push_back(barrier);
  }
  return level;
}

// Copying a generated course into the world: every barrier's object, its collider going
// into the physics world, and the first frame after (which settles the new colliders). The
// template is made once, as the game makes its level templates once; the copy is removed
// between iterations, outside the figure.
void BM_GeneratedCourseLoad(benchmark::State& state) {
  const int barriers = static_cast<int>(state.range(0));
  LevelMeshes meshes;
  LevelPrefabsBuilder builder(meshes);
  const auto course = builder.Build(GeneratedCourse(barriers), 0);
  platform::Engine engine;
  int colliders = 0;
  for (auto _ : state) {
    platform::GameObject& level = engine.Instantiate(*course, {0, 0, 0}, core::Quaternion::identity());
    engine.RunFrame();
    colliders = engine.physics().colliderCount();
    state.PauseTiming();
    engine.Destroy(level);
    engine.RunFrame();
    state.ResumeTiming();
  }
  state.counters["barriers"] = barriers;
  state.counters["colliders"] = colliders;
}
BENCHMARK(BM_GeneratedCourseLoad)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
