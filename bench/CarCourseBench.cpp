#include <benchmark/benchmark.h>

#include <string>

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarCatalogue.h"
#include "vehicle/CarPrefabs.h"
#include "vehicle/SimpleCarController.h"

namespace {

// The course: a lane between two rows of 30 barriers, the finish just past its end.
constexpr int kBarriersPerRow = 30;
constexpr float kBarrierSpacing = 3;    // (m) along the lane
constexpr float kLaneHalfWidth = 2.5f;  // (m) from the lane's middle to a row
constexpr float kStartZ = -2;           // (m)
// The car goes back to the start before it reaches the finish, which would hold it braked.
constexpr float kResetZ = kBarrierSpacing * kBarriersPerRow - 6;
constexpr float kFinishZ = kBarrierSpacing * kBarriersPerRow + 4;

void BuildCourse(platform::Engine& engine) {
  platform::Engine::BuildScope build(engine);
  platform::GameObject& floor = engine.CreateObject("Floor");
  floor.transform().SetPosition({0, -0.5f, 40});
  floor.AddComponent<platform::BoxCollider>().size = {60, 1, 160};
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < kBarriersPerRow; ++i) {
      platform::GameObject& barrier = engine.CreateObject("Barrier" + std::to_string(i));
      barrier.SetTag("Barrier");
      barrier.transform().SetPosition({side * kLaneHalfWidth, 0.5f, i * kBarrierSpacing});
      barrier.AddComponent<platform::BoxCollider>().size = {0.5f, 1, 2};
    }
  }
  platform::GameObject& finish = engine.CreateObject("Finish");
  finish.SetTag("Finish_Point");
  finish.transform().SetPosition({0, 1, kFinishZ});
  auto& trigger = finish.AddComponent<platform::BoxCollider>();
  trigger.size = {4, 2, 3};
  trigger.isTrigger = true;
}

/// One physics step of a parking course with car 0 driving down the lane on full gas.
///
/// Each iteration is one engine frame whose real delta is exactly the fixed step, so the
/// frame runs exactly one physics step: the components' FixedUpdate (the car's controller),
/// the world step with the four wheels, then the contacts. The rest of the frame (input,
/// Update, LateUpdate, the null renderer and audio) is in the figure too; with some 70
/// objects it is a small part. The "steps" counter checks the one step per iteration, "hits"
/// that the car kept to its lane.
void BM_CarCourseStep(benchmark::State& state) {
  const platform::Log::Sink previousSink = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
  const CarCatalogueLoad load = CarCatalogue::LoadShipped();
  if (!load.ok()) {
    platform::Log::SetSink(previousSink);
    state.SkipWithError(load.error.c_str());
    return;
  }
  platform::ClipLibrary clips;
  const CarPrefabs cars = CarPrefabs::Build(load.cars, clips);

  platform::Engine engine;
  BuildCourse(engine);
  platform::GameObject& root = engine.Instantiate(*cars.templates.at(0), {0, 0, kStartZ}, core::Quaternion::identity());
  auto* car = root.GetComponent<SimpleCarController>();
  const double step = engine.time().fixedDeltaTime();
  engine.RunFrame(step);
  SimpleCarController::OnApplyAccel.Raise();
  engine.virtualInput().SetAxis("Vertical", 1);
  engine.virtualInput().SetAxis("Horizontal", 0);

  const long long stepsBefore = engine.time().fixedStepCount();
  long long laps = 0;
  for (auto _ : state) {
    engine.RunFrame(step);
    if (root.transform().position().z > kResetZ) {
      root.transform().SetPositionAndRotation({0, 0, kStartZ}, core::Quaternion::identity());
      car->carRigidbody->SetVelocity({0, 0, 0});
      car->carRigidbody->SetAngularVelocity({0, 0, 0});
      ++laps;
    }
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(engine.time().fixedStepCount() - stepsBefore),
                                               benchmark::Counter::kAvgIterations);
  state.counters["laps"] = static_cast<double>(laps);
  // 0 unless the car strays from the lane into a barrier.
  state.counters["hits"] = static_cast<double>(car->CollisionChance());
  SimpleCarController::OnStopAccel.Raise();
  platform::Log::SetSink(previousSink);
}
BENCHMARK(BM_CarCourseStep);

}  // namespace
