// What a chase rig adds to a physics step of a parking course: none, the plain follow rig,
// and the physics-driven car rig with its clip check (a ray against the course every step).
#include <benchmark/benchmark.h>

#include <string>

#include "cameras/CarCameraFollow.h"
#include "cameras/CarCameraSystem.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicle/CarCatalogue.h"
#include "vehicle/CarPrefabs.h"
#include "vehicle/SimpleCarController.h"

namespace {

// The value travels as the benchmark's integer argument and BM_ChaseRigStep casts it back, so the
// order here fixes which number a run is listed under.
enum class Rig { None, Follow, CarSystem };

// A lane between two rows of 30 barriers (0.5 x 1 x 2 m), 5 m apart.
constexpr int kBarriersPerRow = 30;
constexpr float kSpacing = 3;  // (m)
constexpr float kStartZ = -2;  // (m)
// 3 * 30 - 6 = 84. The last pair of barriers is centred at z = 87 and begins at 86, so the car
// turns back just short of it.
constexpr float kResetZ = kSpacing * kBarriersPerRow - 6;

// The floor is 1 m thick and centred at y = -0.5, which puts its top at 0. Along z it spans -40 to
// 120, enough for the rig behind the start and the whole lane.
void BuildLane(platform::Engine& engine) {
  platform::Engine::BuildScope build(engine);
  platform::GameObject& floor = engine.CreateObject("Floor");
  floor.transform().SetPosition({0, -0.5f, 40});
  floor.AddComponent<platform::BoxCollider>().size = {60, 1, 160};
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < kBarriersPerRow; ++i) {
      platform::GameObject& barrier = engine.CreateObject("Barrier" + std::to_string(i));
      barrier.SetTag("Barrier");
      barrier.transform().SetPosition({side * 2.5f, 0.5f, i * kSpacing});
      barrier.AddComponent<platform::BoxCollider>().size = {0.5f, 1, 2};
    }
  }
}

// Hangs an empty object on the car at a fixed local offset. Being a child, it moves and turns with
// the car without any code of its own.
platform::Transform& Mount(platform::Engine& engine, platform::GameObject& car, const char* name, core::Vector3 local) {
  platform::GameObject& mount = engine.CreateObject(name, &car.transform());
  mount.transform().SetLocalPosition(local);
  return mount.transform();
}

// With None nothing is created, not even a camera, so that run is the base the two rigs are held
// against.
void AddRig(platform::Engine& engine, Rig rig, platform::GameObject& car) {
  if (rig == Rig::None) return;
  platform::GameObject& object = engine.CreateObject("ChaseRig");
  // Starts the rig 2 m up and 5 m behind the car, at z = -7.
  object.transform().SetPosition({0, 2, kStartZ - 5});
  engine.CreateObject("Camera", &object.transform()).AddComponent<platform::Camera>();
  if (rig == Rig::Follow) {
    object.AddComponent<CarCameraFollow>().objectToFollow = &car;
    return;
  }
  auto& body = object.AddComponent<platform::Rigidbody>();
  // The rig's body has nothing to rest on here, so gravity would pull it down.
  body.useGravity = false;
  auto& system = object.AddComponent<CarCameraSystem>();
  platform::Transform& lookAt = Mount(engine, car, "CameraLookAt", {0, 1, 0});
  platform::Transform& pos1 = Mount(engine, car, "CameraPos1", {0, 1.6f, -4});
  platform::Transform& pos2 = Mount(engine, car, "CameraPos2", {0, 2, -5});
  platform::Transform& pos3 = Mount(engine, car, "CameraPos3", {0, 3, -7});
  platform::Transform& pos4 = Mount(engine, car, "CameraPos4", {0, 1.2f, 0.4f});
  platform::Transform& hood = Mount(engine, car, "HoodLookAt", {0, 1.2f, 5});
  platform::Transform& left = Mount(engine, car, "LeftView", {-3, 1.5f, 0});
  platform::Transform& right = Mount(engine, car, "RightView", {3, 1.5f, 0});
  platform::Transform& rear = Mount(engine, car, "RearView", {0, 1.5f, 5});
  // The points go in by position and are all the same pointer type, so two swapped arguments would
  // still compile.
  system.InIt({}, &car.transform(), &lookAt, &pos1, &pos2, &pos3, &pos4, &hood, &left, &right, &rear);
}

/// One frame (exactly one physics step) of car 0 on full gas down the lane, with `Rig`
/// watching it; the car goes back to the start before the lane ends.
void BM_ChaseRigStep(benchmark::State& state) {
  const Rig rig = static_cast<Rig>(state.range(0));
  // The sink is shared by the whole process, so both the early return and the normal end have to
  // put the old one back.
  const platform::Log::Sink previousSink = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
  const CarCatalogueLoad load = CarCatalogue::LoadShipped();
  if (!load.ok()) {
    platform::Log::SetSink(previousSink);
    state.SkipWithError(load.error.c_str());
    return;
  }
  // Declared before the prefabs and the engine, so it outlives both.
  platform::ClipLibrary clips;
  const CarPrefabs cars = CarPrefabs::Build(load.cars, clips);

  platform::Engine engine;
  BuildLane(engine);
  platform::GameObject& root = engine.Instantiate(*cars.templates.at(0), {0, 0, kStartZ}, core::Quaternion::identity());
  auto* car = root.GetComponent<SimpleCarController>();
  AddRig(engine, rig, root);
  const double step = engine.time().fixedDeltaTime();
  // One frame runs untimed before the gas goes on, which keeps the first frame's cost out of the
  // figure.
  engine.RunFrame(step);
  SimpleCarController::OnApplyAccel.Raise();
  engine.virtualInput().SetAxis("Vertical", 1);
  engine.virtualInput().SetAxis("Horizontal", 0);

  for (auto _ : state) {
    engine.RunFrame(step);
    // Pose and both velocities are reset, so each lap starts from rest. Nothing here moves the
    // rig, which sees its car jump back some 86 m.
    if (root.transform().position().z > kResetZ) {
      root.transform().SetPositionAndRotation({0, 0, kStartZ}, core::Quaternion::identity());
      car->carRigidbody->SetVelocity({0, 0, 0});
      car->carRigidbody->SetAngularVelocity({0, 0, 0});
    }
  }
  SimpleCarController::OnStopAccel.Raise();
  platform::Log::SetSink(previousSink);
}
BENCHMARK(BM_ChaseRigStep)
    ->ArgName("rig")
    ->Arg(static_cast<int>(Rig::None))
    ->Arg(static_cast<int>(Rig::Follow))
    ->Arg(static_cast<int>(Rig::CarSystem));

}  // namespace
