#pragma once

#include <string>

#include "cameras/CarCameraSystem.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/testing/TestWorld.h"

/// A car-like body (a box on a rigid body, no gravity, so it stays put or keeps the velocity
/// it is given) at the origin facing +z, with the mounts the car templates carry, and a
/// camera rig the way the play scene sets one up: a rigid body without collider or gravity,
/// the rig component, the camera on a child. `Start` hands the car to the rig.
class CarCameraRig {
 public:
  static constexpr core::Vector3 kChase1{0, 1.5f, -4};
  static constexpr core::Vector3 kChase2{0.3f, 2, -5};  // the view the rig starts in
  static constexpr core::Vector3 kChase3{0, 3, -7};
  static constexpr core::Vector3 kHood{0, 1.2f, 0.5f};
  static constexpr core::Vector3 kLeft{-3, 1.5f, 0};
  static constexpr core::Vector3 kRight{3, 1.5f, 0};
  static constexpr core::Vector3 kRear{0, 1.5f, 5};
  static constexpr core::Vector3 kLookAt{0, 1, 0};
  static constexpr core::Vector3 kRigStart{0, 5, -10};

  platform::TestWorld world;
  platform::GameObject* car = nullptr;
  platform::Rigidbody* carBody = nullptr;
  platform::GameObject* rigObject = nullptr;
  platform::Rigidbody* rigBody = nullptr;
  CarCameraSystem* rig = nullptr;
  platform::Camera* camera = nullptr;

  CarCameraRig() {
    world.Build([&](platform::Engine& e) {
      car = &e.CreateObject("Car");
      carBody = &car->AddComponent<platform::Rigidbody>();
      carBody->useGravity = false;
      car->AddComponent<platform::BoxCollider>().size = {2, 1, 4};

      rigObject = &e.CreateObject("CarCameraRig");
      rigObject->transform().SetPosition(kRigStart);
      rigBody = &rigObject->AddComponent<platform::Rigidbody>();
      rigBody->useGravity = false;
      platform::GameObject& lens = e.CreateObject("Camera", &rigObject->transform());
      camera = &lens.AddComponent<platform::Camera>();
      rig = &rigObject->AddComponent<CarCameraSystem>();
    });
  }

  platform::Transform& Mount(const std::string& name, core::Vector3 local) {
    platform::GameObject& mount = world.engine().CreateObject(name, &car->transform());
    mount.transform().SetLocalPosition(local);
    return mount.transform();
  }

  void Start() {
    platform::Transform& lookAt = Mount("CameraLookAt", kLookAt);
    platform::Transform& pos1 = Mount("CameraPos1", kChase1);
    platform::Transform& pos2 = Mount("CameraPos2", kChase2);
    platform::Transform& pos3 = Mount("CameraPos3", kChase3);
    platform::Transform& pos4 = Mount("CameraPos4", kHood);
    platform::Transform& hoodLookAt = Mount("HoodLookAt", {0, 1, 5});
    platform::Transform& left = Mount("LeftView", kLeft);
    platform::Transform& right = Mount("RightView", kRight);
    platform::Transform& rear = Mount("RearView", kRear);
    rig->InIt(core::Vector3::zero(), &car->transform(), &lookAt, &pos1, &pos2, &pos3, &pos4, &hoodLookAt, &left, &right,
              &rear);
  }

  /// A static box; `layer` and `trigger` as the course's walls and zones use them.
  platform::GameObject& Wall(core::Vector3 centre, core::Vector3 size, int layer = 0, bool trigger = false) {
    platform::GameObject& wall = world.engine().CreateObject("Wall");
    wall.transform().SetPosition(centre);
    wall.SetLayer(layer);
    auto& box = wall.AddComponent<platform::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return wall;
  }

  core::Vector3 Marker() const { return rig->m_WantedPosition->position(); }
  /// Runs exactly one physics step (and the frames it takes).
  void Step() { world.RunPhysicsSteps(1); }
};
