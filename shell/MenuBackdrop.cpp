#include "shell/MenuBackdrop.h"

#include <string>
#include <utility>

#include "cameras/FollowPlayer.h"
#include "cameras/FreeCamFollow.h"
#include "cameras/Rotate.h"
#include "cameras/follow.h"
#include "core/Quaternion.h"
#include "level/LevelSettings.h"
#include "level/SceneryGenerator.h"
#include "level/SceneryObjects.h"
#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Transform.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshShapes.h"
#include "shell/Scenery.h"

using platform::Color;
using platform::GameObject;
using V3 = core::Vector3;
using scenery::Solid;

namespace {

/// Well away from the garage's corner, which is built at the origin.
constexpr V3 kLotOrigin{0, 0, 80};
constexpr float kLoopRadius = 6;      ///< the cruiser's circle round the island (m)
constexpr float kCruiseRate = 14;     ///< degrees per second round the loop: a walking pace
constexpr float kBayWidth = 3;        ///< (m)
constexpr int kLinesPerRow = 8;       ///< so seven bays between them
constexpr float kRowDistance = 11.5;  ///< from the middle of the lot to each row's middle (m)
constexpr V3 kSpotOffset{0, 7, -13};  ///< CameraSpot from the look pivot: behind and above (m)
/// How the spot looks, from the look pivot: down and to the left of the car, so the car
/// drives below the menu's middle column and a little right of it (degrees).
constexpr V3 kSpotAim{16, -8, 0};
constexpr V3 kCameraStartRise{0, 9, -6};  ///< where the camera starts, from the spot (m)
constexpr float kLotSize = 70;            ///< the lot's floor, square (m)
/// The menu's surroundings take a seed of their own, past the levels' indices.
constexpr int kScenerySeed = 1000;

const Color kAsphalt{0.3f, 0.31f, 0.34f, 1};

Color Shade(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }

/// A plain car body, one mesh: a box with a cabin on it and four dark wheels; its origin on
/// the ground, facing +z.
GameObject& CarBody(platform::Engine& engine, GameObject& parent, const std::string& name, V3 position, float yaw,
                    Color paint) {
  platform::Mesh mesh;
  scenery::Append(mesh, platform::MeshShapes::Box({1.8f, 0.6f, 4.1f}), {0, 0.6f, 0}, core::Quaternion::identity(),
                  paint);
  scenery::Append(mesh, platform::MeshShapes::Box({1.56f, 0.5f, 2.1f}), {0, 1.15f, -0.25f},
                  core::Quaternion::identity(), Shade(paint, 0.8f));
  const platform::Mesh wheel = platform::MeshShapes::Cylinder(0.33f, 0.25f, 10);
  for (const float x : {-0.82f, 0.82f}) {
    for (const float z : {-1.3f, 1.3f}) {
      scenery::Append(mesh, wheel, {x, 0.33f, z}, core::Quaternion::Euler(0, 0, 90), {0.08f, 0.08f, 0.09f, 1});
    }
  }
  GameObject& car = Solid(engine, parent, name, std::move(mesh), position, Color::white());
  car.transform().SetLocalRotation(core::Quaternion::Euler(0, yaw, 0));
  return car;
}

/// A row of painted bays with a few cars parked in them, nose toward the lot's middle.
void BayRow(platform::Engine& engine, GameObject& lot, const std::string& name, float z, unsigned parked) {
  platform::MeshShapes::Stripes lines;
  lines.count = kLinesPerRow;
  lines.width = 0.14f;
  lines.base = kAsphalt;
  lines.stripe = {0.9f, 0.9f, 0.86f, 1};
  const float rowWidth = kBayWidth * kLinesPerRow;
  Solid(engine, lot, name, platform::MeshShapes::Plane(rowWidth, 5.6f, lines), {0, 0.01f, z}, Color::white());
  const Color paints[] = {{0.75f, 0.2f, 0.18f, 1},
                          {0.2f, 0.38f, 0.7f, 1},
                          {0.85f, 0.85f, 0.82f, 1},
                          {0.25f, 0.55f, 0.35f, 1},
                          {0.3f, 0.3f, 0.33f, 1}};
  int paint = z > 0 ? 0 : 2;
  for (int bay = 0; bay < kLinesPerRow - 1; ++bay) {
    if ((parked & (1u << bay)) == 0) continue;
    // Each line is centred in its cell, so a bay lies between two cells' middles.
    const float x = -rowWidth / 2 + kBayWidth * static_cast<float>(bay + 1);
    CarBody(engine, lot, name + "Car", {x, 0, z}, z > 0 ? 180.0f : 0.0f, paints[paint++ % 5]);
  }
}

}  // namespace

std::vector<GameObject*> BuildMenuBackdrop(platform::Engine& engine) {
  GameObject& lot = engine.CreateObject("MenuLot");
  lot.transform().SetPosition(kLotOrigin);
  Solid(engine, lot, "MenuLotFloor", platform::MeshShapes::Plane(kLotSize, kLotSize), {0, 0, 0}, kAsphalt);
  Solid(engine, lot, "MenuLotIsland", platform::MeshShapes::Cylinder(3.2f, 0.3f, 24), {0, 0.15f, 0},
        {0.3f, 0.5f, 0.28f, 1});
  Solid(engine, lot, "MenuLotKerb", platform::MeshShapes::Cylinder(3.45f, 0.16f, 24), {0, 0.08f, 0},
        {0.7f, 0.7f, 0.68f, 1});
  BayRow(engine, lot, "MenuLotNorthBays", kRowDistance, 0b1010101u);
  BayRow(engine, lot, "MenuLotSouthBays", -kRowDistance, 0b0110110u);
  // The lot stands in the same kind of place as the courses, under the same open sky; both go
  // with the lot when the main page hides (the garage is indoors).
  GroundSettings ground;
  ground.width = kLotSize;
  ground.length = kLotSize;
  AddSceneryObjects(lot, SceneryGenerator::Generate(ground, kScenerySeed));
  engine.CreateObject("MenuSky", &lot.transform()).AddComponent<platform::Atmosphere>();

  // The cruiser rides on an arm that turns about the island: a positive turn about up
  // carries +x toward -z, so the car faces -z there.
  GameObject& arm = engine.CreateObject("MenuCruiseArm", &lot.transform());
  auto& cruise = arm.AddComponent<Rotate>();
  cruise.rotationSpeed = {0, 1, 0};
  cruise.angle = kCruiseRate;
  GameObject& cruiser = CarBody(engine, arm, "MenuCruiser", {kLoopRadius, 0, 0}, 180, {0.95f, 0.7f, 0.15f, 1});

  GameObject& pivot = engine.CreateObject("MenuCameraPivot");
  pivot.transform().SetPositionAndRotation(cruiser.transform().position(), cruiser.transform().rotation());
  auto& trail = pivot.AddComponent<FollowPlayer>();
  trail.player = &cruiser.transform();
  trail.damping = 0.8f;       // slow: the view swings round well after the car turns
  trail.offset = {8, 40, 0};  // a little from above and from the car's outer side
  trail.low = -5;
  trail.high = 20;

  GameObject& look = engine.CreateObject("MenuLookPivot", &pivot.transform());
  look.AddComponent<FreeCamFollow>().ObjectToRotate = &look.transform();

  GameObject& spot = engine.CreateObject("CameraSpot", &look.transform());
  spot.transform().SetLocalPosition(kSpotOffset);
  spot.transform().SetLocalRotation(core::Quaternion::Euler(kSpotAim));

  GameObject& view = engine.CreateObject("MenuCamera");
  const V3 start = spot.transform().position() + kCameraStartRise;
  view.transform().SetPosition(start);
  view.transform().LookAt(cruiser.transform().position());
  auto& camera = view.AddComponent<platform::Camera>();
  camera.backgroundColor = {0.45f, 0.58f, 0.74f, 1};  // an evening sky over the lot
  camera.depth = -1;
  view.AddComponent<follow>().target = &spot;
  return {&lot, &pivot, &view};
}
