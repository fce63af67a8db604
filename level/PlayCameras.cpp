#include "level/PlayCameras.h"

#include "cameras/CarCameraFollow.h"
#include "cameras/CarCameraSystem.h"
#include "cameras/OrbitCamera.h"
#include "cameras/OrbitRing.h"
#include "cameras/SmoothCamera.h"
#include "cameras/ThirdPersonCamera.h"
#include "level/CarCameraSystemHost.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {

constexpr float kFieldOfView = 60;

platform::GameObject& RigWithCamera(platform::Engine& engine, const char* name) {
  platform::GameObject& rig = engine.CreateObject(name);
  rig.AddComponent<platform::Camera>().fieldOfView = kFieldOfView;
  return rig;
}

}  // namespace

PlayCameras PlayCameras::Build(platform::Engine& engine, GameManager& level) {
  PlayCameras rigs;

  platform::GameObject& follow = RigWithCamera(engine, "FollowCamera");
  follow.transform().SetPosition({0, 3, -7});
  rigs.chase = &follow.AddComponent<CarCameraFollow>();
  rigs.chase->offset = {0, 3.2f, -7.5f};
  rigs.chase->followSpeed = 4;
  rigs.chase->lookSpeed = 6;

  platform::GameObject& orbitRig = RigWithCamera(engine, "OrbitCamera");
  orbitRig.transform().SetEulerAngles({30, 0, 0});
  rigs.orbit = &orbitRig.AddComponent<OrbitCamera>();
  rigs.orbit->distance = 10;
  rigs.orbit->distanceMin = 5;
  rigs.orbit->distanceMax = 16;
  rigs.orbit->yMinLimit = 5;

  // High above and a little behind, so the bays and the gaps between barriers read.
  platform::GameObject& highRig = RigWithCamera(engine, "HighCamera");
  highRig.transform().SetPosition({0, 16, -10});
  rigs.high = &highRig.AddComponent<SmoothCamera>();
  rigs.high->offset = {0, 16, -10};
  rigs.high->smoothSpeed = 0.125f;

  // Moved by its own body, which nothing collides with; the camera rides on a child.
  platform::GameObject& systemRig = engine.CreateObject("CarCameraSystem");
  systemRig.transform().SetPosition({0, 3, -7});
  auto& body = systemRig.AddComponent<platform::Rigidbody>();
  body.useGravity = false;
  body.SetKinematic(true);  // at rest until the car is known
  platform::GameObject& systemView = engine.CreateObject("CarSystemCamera", &systemRig.transform());
  systemView.AddComponent<platform::Camera>().fieldOfView = kFieldOfView;
  rigs.carSystem = &systemRig.AddComponent<CarCameraSystem>();
  rigs.carSystemHost = &systemRig.AddComponent<CarCameraSystemHost>();
  rigs.carSystemHost->rig = rigs.carSystem;
  rigs.carSystemHost->cameraIndex = kCarSystem;

  // Rings sized for a car: low and wide, a middle one whose line of sight clears the
  // course's walls (1.2 m at most) a few metres out, and high and close.
  platform::GameObject& ringRig = RigWithCamera(engine, "RingOrbitCamera");
  ringRig.transform().SetPosition({6.5f, 4.5f, 0});
  rigs.ringOrbit = &ringRig.AddComponent<ThirdPersonCamera>();
  rigs.ringOrbit->SetOrbitRing(OrbitPosition::Top, OrbitRing(3.5f, 8));
  rigs.ringOrbit->SetOrbitRing(OrbitPosition::Middle, OrbitRing(6.5f, 4.5f));
  rigs.ringOrbit->SetOrbitRing(OrbitPosition::Bottom, OrbitRing(7.5f, 1.5f));
  rigs.ringOrbit->SetUseTargetNormal(false);  // the body rocks on its springs; the view should not
  rigs.ringOrbit->SetClipDistance(9);
  rigs.ringOrbit->SetClippingOffset(0.4f);
  // The course's barriers lie on the default layer.
  rigs.ringOrbit->SetAvoidClippingLayerMask(platform::Layers::Mask(platform::Layers::kDefault));
  rigs.ringOrbit->SetVerticalSensitivity(0.1f);
  rigs.ringOrbit->SetHorizontalSensitivity(0.3f);

  level.cameras = {&follow, &orbitRig, &highRig, &systemRig, &ringRig};
  level.camerafollow = rigs.chase;
  level.cameraOrbit = rigs.orbit;
  level.cameraHigh = rigs.high;
  level.cameraRingOrbit = rigs.ringOrbit;
  return rigs;
}
