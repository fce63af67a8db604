#pragma once

#include <memory>

#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"
#include "vehicle/CarCatalogue.h"
#include "vehicle/CarPrefabs.h"
#include "vehicle/SimpleCarController.h"

/// A floor, the shipped car `carNumber` on it facing +z at the origin, and a level
/// controller with two hit indicators, a revive panel and a parking bar, so the car's
/// reports can be seen. Everything is driven through the car's events and the virtual axes.
///
/// `slopeDegrees` tilts the floor about the x axis through the origin: positive values
/// make the road fall away ahead of the car (+z downhill).
class CarTestRig {
 public:
  explicit CarTestRig(int carNumber = 0, float slopeDegrees = 0) {
    const CarCatalogueLoad load = CarCatalogue::LoadShipped();
    cars_ = std::make_unique<CarPrefabs>(CarPrefabs::Build(load.cars, clips_));
    platform::Engine& engine = world.engine();
    world.Build([&](platform::Engine& e) {
      platform::GameObject& floor = e.CreateObject("Floor");
      const core::Quaternion tilt = core::Quaternion::Euler(slopeDegrees, 0, 0);
      floor.transform().SetPosition(tilt * core::Vector3{0, -0.5f, 0});
      floor.transform().SetRotation(tilt);
      floor.AddComponent<platform::BoxCollider>().size = {400, 1, 400};

      platform::GameObject& levelObject = e.CreateObject("GameManager");
      level = &levelObject.AddComponent<GameManager>();
      for (int i = 0; i < 2; ++i) level->hitchances.push_back(&e.CreateObject("Hit" + std::to_string(i)));
      level->revivePanel = &e.CreateObject("RevivePanel");
      level->revivePanel->SetActive(false);
      level->gamePlayCanvas = &e.CreateObject("GamePlay");
      level->parkingfillImageCanvas = &e.CreateObject("ParkingBar");
      level->parkingfillImage = &level->parkingfillImageCanvas->AddComponent<platform::Image>();
      level->parkingfillImage->SetFillAmount(0);
      level->parkingfillImageCanvas->SetActive(false);
    });
    carObject =
        &engine.Instantiate(*cars_->templates.at(carNumber), {0, 0, 0}, core::Quaternion::Euler(slopeDegrees, 0, 0));
    car = carObject->GetComponent<SimpleCarController>();
    world.RunFrame();
  }

  /// Another car from the catalogue, `x` metres to the side.
  SimpleCarController& AddCar(int carNumber, float x) {
    platform::GameObject& object =
        world.engine().Instantiate(*cars_->templates.at(carNumber), {x, 0, 0}, core::Quaternion::identity());
    return *object.GetComponent<SimpleCarController>();
  }

  platform::GameObject& AddBox(const char* name, const char* tag, core::Vector3 position, core::Vector3 size,
                               bool trigger = false) {
    platform::GameObject& box = world.engine().CreateObject(name);
    box.SetTag(tag);
    box.transform().SetPosition(position);
    auto& collider = box.AddComponent<platform::BoxCollider>();
    collider.size = size;
    collider.isTrigger = trigger;
    return box;
  }

  void Axes(float vertical, float horizontal = 0) {
    world.engine().virtualInput().SetAxis("Vertical", vertical);
    world.engine().virtualInput().SetAxis("Horizontal", horizontal);
  }
  /// The gas pedal held with the throttle axis at `vertical`.
  void HoldGas(float vertical = 1) {
    Axes(vertical);
    SimpleCarController::OnApplyAccel.Raise();
  }
  void ReleaseGas() {
    Axes(0);
    SimpleCarController::OnStopAccel.Raise();
  }
  void Steps(int count) { ASSERT_TRUE(world.RunPhysicsSteps(count)); }

  float SpeedKmh() const { return car->carRigidbody->velocity().magnitude() * 3.6f; }
  core::Vector3 Position() const { return car->transform().position(); }

  platform::TestWorld world;
  GameManager* level = nullptr;
  platform::GameObject* carObject = nullptr;
  SimpleCarController* car = nullptr;

 private:
  platform::ClipLibrary clips_;
  std::unique_ptr<CarPrefabs> cars_;
};
