/*
 * Turns car settings into templates that can build any number of copies of each car. MakeTemplate
 * does the costly work once, making the meshes and fetching the clips, and stores them in a
 * CarParts that the template's callback keeps alive. The callback runs BuildCar, which fills an
 * empty root with the physics body, the child parts and finally the controller that is wired to
 * them. Positions are in the car's space, with the origin on the ground, unless a part hangs from
 * another part. Build repeats this for each car and files the template with its garage record.
 */
#include "vehicle/CarPrefabs.h"

#include <string>
#include <utility>

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "vehicle/CarBodyMesh.h"
#include "vehicle/CarWheelMesh.h"
#include "vehicle/SimpleCarController.h"

namespace {

using platform::GameObject;

/// What every copy of one car shares: its settings, meshes and clips, made once.
struct CarParts {
  // A copy, so a template stays valid after the caller's list of cars is gone.
  CarSettings settings;
  // The meshes are const because the copies of a car draw the same ones: a change for one car
  // would show on them all. What differs per copy is made in BuildCar instead.
  std::shared_ptr<const platform::Mesh> bodyMesh;
  std::shared_ptr<const platform::Mesh> cabinMesh;
  std::shared_ptr<const platform::Mesh> tyreMesh;
  std::shared_ptr<const platform::AudioClip> engineStart;
  std::shared_ptr<const platform::AudioClip> gearShift;
  std::shared_ptr<const platform::AudioClip> hit;
  std::shared_ptr<const platform::AudioClip> reverseBeep;
  std::shared_ptr<const platform::AudioClip> engine;
};

std::shared_ptr<const platform::Mesh> Share(platform::Mesh mesh) {
  return std::make_shared<const platform::Mesh>(std::move(mesh));
}

/// A child of the car on the car's layer.
GameObject& AddPart(GameObject& parent, std::string name, const core::Vector3& localPosition) {
  // The position is relative to the parent, which is the root for most parts but the pivot for a
  // tyre. The layer is set on each part as it is made, so parts added some other way would need it
  // set too.
  GameObject& part = parent.engine().CreateObject(std::move(name), &parent.transform());
  part.SetLayer(CarPrefabs::kCarLayer);
  part.transform().SetLocalPosition(localPosition);
  return part;
}

void AddMesh(GameObject& object, std::shared_ptr<const platform::Mesh> mesh, platform::Color color) {
  auto& renderer = object.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.color = color;
}

platform::WheelCollider& AddWheel(GameObject& root, std::string name, const core::Vector3& at,
                                  const CarWheelSettings& wheels) {
  // The object sits at the suspension mount, not at the resting wheel's centre. The wheel's width
  // is not used here; it shapes only the drawn tyre.
  GameObject& object = AddPart(root, std::move(name), at);
  auto& wheel = object.AddComponent<platform::WheelCollider>();
  wheel.radius = wheels.radius;
  wheel.mass = wheels.mass;
  wheel.suspensionDistance = wheels.suspensionDistance;
  wheel.forceAppPointDistance = wheels.forceAppPointDistance;
  wheel.suspensionSpring = {wheels.spring, wheels.damper, wheels.targetPosition};
  wheel.forwardFriction.stiffness = wheels.forwardStiffness;
  wheel.sidewaysFriction.stiffness = wheels.sidewaysStiffness;
  return wheel;
}

/// The drawn wheel: a pivot that the controller turns like the wheel, holding the tyre and
/// rim (their axle already along x; the colours are in the mesh).
platform::Transform& AddVisualWheel(GameObject& root, std::string name, const core::Vector3& at,
                                    const CarParts& parts) {
  GameObject& pivot = AddPart(root, std::move(name), at);
  // Sits at the pivot's own origin, so turning the pivot spins and steers the tyre about its
  // centre.
  GameObject& tyre = AddPart(pivot, "Tyre", {});
  AddMesh(tyre, parts.tyreMesh, platform::Color::white());
  return pivot.transform();
}

GameObject& AddBackLight(GameObject& root, std::string name, const core::Vector3& at) {
  GameObject& light = AddPart(root, std::move(name), at);
  auto& flare = light.AddComponent<platform::LensFlare>();
  // Starts dark. The controller is given both lights and the brake light intensity to work with.
  flare.brightness = 0;
  flare.color = platform::Color::red();
  return light;
}

platform::AudioSource& AddSound(GameObject& root, std::string name, std::shared_ptr<const platform::AudioClip> clip,
                                bool loop, bool playOnAwake) {
  // Each sound gets its own child and source at the car's origin, so one can loop while another
  // plays. The clip may be null, as it is for the gear shift and the hit.
  GameObject& object = AddPart(root, std::move(name), {});
  auto& source = object.AddComponent<platform::AudioSource>();
  source.SetClip(std::move(clip));
  source.SetLoop(loop);
  source.SetPlayOnAwake(playOnAwake);
  return source;
}

/// The points the car's camera rig works from, placed from the car's size: three chase
/// mounts behind it (close, far, high), the hood mount at the driver's eyes facing ahead,
/// three look points a few metres to its left, right and front at roof height, and the
/// points the rig aims at.
void AddCameraMounts(const CarSettings& car, GameObject& root) {
  // Box centres plus or minus half their sizes give the car's edges. A cabin centred at y 1.2 and
  // 0.5 high has its roof at 1.45, so CameraPos1 is at y 2.35; a body 4.2 long centred on z 0 ends
  // at -2.1, which puts that mount at z -5.6.
  const float roof = car.cabinCenter.y + car.cabinSize.y / 2;
  const float back = car.bodyCenter.z - car.bodySize.z / 2;
  const float front = car.bodyCenter.z + car.bodySize.z / 2;
  const float halfWidth = car.bodySize.x / 2;
  const float eyes = roof - 0.15f;
  // Slightly ahead of the cabin box, so the hood view starts in front of the cabin and not inside
  // it.
  const float windscreen = car.cabinCenter.z + car.cabinSize.z / 2 + 0.05f;
  AddPart(root, "CameraPos1", {0, roof + 0.9f, back - 3.5f});
  AddPart(root, "CameraPos2", {0, roof + 1.6f, back - 6.0f});
  AddPart(root, "CameraPos3", {0, roof + 4.5f, back - 4.0f});
  AddPart(root, "CameraPos4", {0, eyes, windscreen});
  AddPart(root, "LeftView", {-(halfWidth + 3.5f), roof + 1.0f, car.bodyCenter.z});
  AddPart(root, "RightView", {halfWidth + 3.5f, roof + 1.0f, car.bodyCenter.z});
  AddPart(root, "RearView", {0, roof + 1.0f, front + 4.5f});
  // Adds the body's full height to its centre, not half, so the point floats above the body: a
  // centre at 0.6 with a height of 0.6 gives 1.2, while the body's top is at 0.9.
  AddPart(root, "CameraLookAt", {0, car.bodyCenter.y + car.bodySize.y, car.bodyCenter.z});
  // At the same height as CameraPos4, which keeps the line from the hood mount to this point
  // level.
  AddPart(root, "HoodLookAt", {0, eyes, front + 10.0f});
}

// Runs once per copy. It keeps references to components while adding more, so it relies on
// AddComponent and CreateObject not moving what already exists.
void BuildCar(const CarParts& parts, GameObject& root) {
  const CarSettings& car = parts.settings;
  const CarWheelSettings& wheels = car.wheels;
  root.SetTag(std::string(CarPrefabs::kCarTag));
  root.SetLayer(CarPrefabs::kCarLayer);

  auto& body = root.AddComponent<platform::Rigidbody>();
  body.SetMass(car.bodyMass);
  body.interpolation = platform::RigidbodyInterpolation::Interpolate;
  body.SetCenterOfMass(car.centerOfMass);

  // Placed at the body's centre so that the collider box is centred on its own object. The mesh
  // was shifted by the opposite amount to fit this frame.
  GameObject& chassis = AddPart(root, "Body", car.bodyCenter);
  // The collider is on this child and not on the root, so the tag is repeated for code that looks
  // at the object it touched.
  chassis.SetTag(std::string(CarPrefabs::kCarTag));
  chassis.AddComponent<platform::BoxCollider>().size = car.bodySize;
  // The paint comes from the renderer's colour, as the mesh itself was baked with white paint.
  AddMesh(chassis, parts.bodyMesh, car.bodyColor);

  // The roof, glass, bumpers and lights carry their own colours.
  GameObject& cabin = AddPart(root, "Cabin", car.cabinCenter);
  AddMesh(cabin, parts.cabinMesh, platform::Color::white());

  // Marks the same point that was given to the rigidbody above; the two must stay equal, since the
  // controller receives this transform as its centre of mass.
  GameObject& com = AddPart(root, "COM", car.centerOfMass);

  const float halfTrack = wheels.trackWidth / 2;
  const float mountY = CarPrefabs::WheelMountHeight(wheels);
  const core::Vector3 fl{-halfTrack, mountY, wheels.frontAxleZ};
  const core::Vector3 fr{halfTrack, mountY, wheels.frontAxleZ};
  const core::Vector3 rl{-halfTrack, mountY, wheels.rearAxleZ};
  const core::Vector3 rr{halfTrack, mountY, wheels.rearAxleZ};
  platform::WheelCollider& frontLeft = AddWheel(root, "FL", fl, wheels);
  platform::WheelCollider& frontRight = AddWheel(root, "FR", fr, wheels);
  platform::WheelCollider& rearLeft = AddWheel(root, "RL", rl, wheels);
  platform::WheelCollider& rearRight = AddWheel(root, "RR", rr, wheels);
  // The drawn wheels start where the wheels rest; the controller moves them from then on.
  const core::Vector3 resting{0, wheels.radius - mountY, 0};
  platform::Transform& visualFL = AddVisualWheel(root, "WheelFL", fl + resting, parts);
  platform::Transform& visualFR = AddVisualWheel(root, "WheelFR", fr + resting, parts);
  platform::Transform& visualRL = AddVisualWheel(root, "WheelRL", rl + resting, parts);
  platform::Transform& visualRR = AddVisualWheel(root, "WheelRR", rr + resting, parts);

  // The glows sit just behind the tail lights' lenses.
  const core::Vector3 tail = CarBodyMesh::TailLight(CarBodyShape::Of(car));
  GameObject& lightLeft = AddBackLight(root, "BackLightL", {-tail.x, tail.y, tail.z - 0.01f});
  GameObject& lightRight = AddBackLight(root, "BackLightR", {tail.x, tail.y, tail.z - 0.01f});

  // This source and the hit source start without a clip; the controller receives their clips
  // separately, as gearShift and carhit.
  platform::AudioSource& gearShiftSource = AddSound(root, "GearShiftSound", nullptr, false, false);
  platform::AudioSource& engineStartSource = AddSound(root, "EngineStartSound", parts.engineStart, false, false);
  platform::AudioSource& hitSource = AddSound(root, "HitSound", nullptr, false, false);
  // Loops once started, but stays silent when the car appears.
  platform::AudioSource& beepSource = AddSound(root, "ReverseBeep", parts.reverseBeep, true, false);
  // The engine hum loops from the moment the car appears; nothing changes it while driving.
  platform::AudioSource& engineSource = AddSound(root, "EngineSound", parts.engine, true, true);
  engineSource.SetVolume(0.4f);

  // Above the back of the roof, looking back and a little down at what the car backs into.
  const float roof = car.cabinCenter.y + car.cabinSize.y / 2;
  const float cabinBack = car.cabinCenter.z - car.cabinSize.z / 2;
  GameObject& rearView = AddPart(root, "RearCamera", {0, roof + 0.1f, cabinBack});
  // The half turn about y faces the camera backwards and the 12 degrees about x tilt it down.
  rearView.transform().SetLocalRotation(core::Quaternion::Euler(12, 180, 0));
  auto& camera = rearView.AddComponent<platform::Camera>();
  // Made here and not in CarParts, so two copies of a car never draw into the same texture.
  camera.targetTexture =
      std::make_shared<platform::RenderTexture>(CarPrefabs::kRearViewWidth, CarPrefabs::kRearViewHeight, "RearView");
  camera.depth = 1;
  // Off at first; the controller holds the camera as reversecamera.
  camera.SetEnabled(false);

  AddCameraMounts(car, root);

  // Last, so every part it points at exists when it wakes.
  auto& controller = root.AddComponent<SimpleCarController>();
  controller.carRigidbody = &body;
  controller.com = &com.transform();
  controller.frontLW = &frontLeft;
  controller.frontRW = &frontRight;
  controller.rearLW = &rearLeft;
  controller.rearRW = &rearRight;
  controller.transformfrontLW = &visualFL;
  controller.transformfrontRW = &visualFR;
  controller.transformRearLW = &visualRL;
  controller.transformRearRW = &visualRR;
  controller.maxSteeringAngle = car.drive.maxSteeringAngle;
  controller.motarForce = car.drive.motarForce;
  controller.breakForce = car.drive.breakForce;
  controller.carEngineAC = parts.engine;
  controller.reverseBeepAC = parts.reverseBeep;
  controller.gearShift = parts.gearShift;
  controller.carhit = parts.hit;
  controller.engineStartSound = parts.engineStart;
  controller.cargearshitAudioSource = &gearShiftSource;
  controller.audiosourceengineStart = &engineStartSource;
  controller.carhiteffectAS = &hitSource;
  controller.reverseBeepAS = &beepSource;
  controller.carengineAS = &engineSource;
  controller.backLightLeft = &lightLeft;
  controller.backLightRight = &lightRight;
  controller.breakLightIntensity = car.drive.breakLightIntensity;
  controller.downForce = car.drive.downForce;
  controller.maxEngineRPM = car.drive.maxEngineRPM;
  controller.maxSpeed = car.drive.maxSpeed;
  controller.reversecamera = &camera;
}

}  // namespace

// Sets the mount so that a wheel at its target position has its centre one radius above the
// ground. With a radius of 0.32, a target of 0.5 and a travel of 0.2 the mount is at 0.32 - 0.1 =
// 0.22. A target of 0 puts it at the radius itself.
float CarPrefabs::WheelMountHeight(const CarWheelSettings& wheels) {
  // The wheel's centre is at the mount at full extension and rises with compression.
  return wheels.radius - wheels.targetPosition * wheels.suspensionDistance;
}

std::shared_ptr<const platform::ObjectTemplate> CarPrefabs::MakeTemplate(const CarSettings& car,
                                                                         platform::ClipLibrary& clips) {
  auto parts = std::make_shared<CarParts>();
  parts->settings = car;
  const CarBodyShape shape = CarBodyShape::Of(car);
  // Only the roof takes a colour from the settings. The paint stays white because the body's
  // renderer applies bodyColor; baking it in as well would colour the body twice.
  CarBodyColors colors;
  colors.roof = car.cabinColor;
  // Built in the car's space, then moved into the frames of the "Body" and "Cabin" objects.
  platform::Mesh body = CarBodyMesh::Paint(shape, colors);
  // Cancels the object's own position: with the centre at y 0.6, a vertex at 0.3 is stored as -0.3
  // and is drawn at 0.3 again once "Body" stands at 0.6.
  CarBodyMesh::Shift(body, -car.bodyCenter);
  body.name = car.name + " body";
  platform::Mesh cabin = CarBodyMesh::Cabin(shape, colors);
  CarBodyMesh::Shift(cabin, -car.cabinCenter);
  cabin.name = car.name + " cabin";
  parts->bodyMesh = Share(std::move(body));
  parts->cabinMesh = Share(std::move(cabin));
  parts->tyreMesh = Share(CarWheelMesh::Build(car.wheels.radius, car.wheels.width, car.wheelColor));
  // The clips are fetched now and held by the parts, so building a copy later does not need the
  // library.
  parts->engineStart = clips.Get("engine_start");
  parts->gearShift = clips.Get("gear_shift");
  parts->hit = clips.Get("car_hit");
  parts->reverseBeep = clips.Get("reverse_beep");
  parts->engine = clips.Get("engine_idle");
  // The callback owns a share of the parts, now const, so they live as long as it does and copies
  // cannot alter them.
  return platform::ObjectTemplate::Make(car.name, [parts = std::shared_ptr<const CarParts>(std::move(parts))](
                                                      GameObject& root) { BuildCar(*parts, root); });
}

// Keeps the order of the input in all three lists, so one index means the same car in the
// templates, the configuration and the garage. An empty input gives empty lists.
CarPrefabs CarPrefabs::Build(const std::vector<CarSettings>& cars, platform::ClipLibrary& clips) {
  CarPrefabs built;
  for (const CarSettings& car : cars) {
    std::shared_ptr<const platform::ObjectTemplate> made = MakeTemplate(car, clips);
    built.templates.push_back(made);
    built.configuration.Cars.push_back(made);
    core::CarData record;
    record.carPrefab = made;
    // These are the garage's bar fills, not the driving limits, which reach the controller through
    // car.drive.
    record.maxSpeed = car.garage.maxSpeed;
    record.maxSteerAngle = car.garage.maxSteerAngle;
    record.maxBrake = car.garage.maxBrake;
    record.maxNos = car.garage.maxNos;
    record.carPrice = car.garage.carPrice;
    built.garage.push_back(std::move(record));
  }
  return built;
}
