/*
 * Builds the pickup scene in code: arena, pickups, ball, camera and menu button. Shape makes a
 * drawn object with no collider; SolidBox adds one that stops the ball, while the pickups get a
 * trigger instead. The ball is built before the camera because CameraController needs a reference
 * to it. The pickup names and the ball's start position must agree with what BallController looks
 * up and resets to.
 */
#include "testscenes/BallScene.h"

#include <memory>
#include <string>
#include <utility>

#include "cameras/Rotator.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "testscenes/BackToMenu.h"
#include "testscenes/BallController.h"
#include "testscenes/CameraController.h"

using platform::Color;
using platform::GameObject;
using V3 = core::Vector3;

namespace {

constexpr float kFloorSide = 20;     ///< (m)
constexpr float kWallHeight = 0.6f;  ///< low enough to see over, high enough to stop the ball (m)
constexpr float kWallThickness = 0.5f;
constexpr float kBallRadius = 0.5f;
constexpr float kPickUpSide = 0.6f;
constexpr float kPickUpRing = 6;  ///< distance of each pickup from the middle (m)
const V3 kCameraStart{0, 10, -10};

const Color kFloorColor{0.32f, 0.45f, 0.58f, 1};
const Color kWallColor{0.78f, 0.8f, 0.84f, 1};
const Color kBallColor{0.92f, 0.92f, 0.95f, 1};
const Color kPickUpColor{1.0f, 0.8f, 0.15f, 1};

// The mesh is taken by value and moved into shared read-only storage that the renderer holds, so
// callers can pass a temporary.
GameObject& Shape(platform::Engine& engine, const std::string& name, platform::Mesh mesh, V3 position, Color color) {
  GameObject& object = engine.CreateObject(name);
  object.transform().SetPosition(position);
  auto& renderer = object.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::make_shared<const platform::Mesh>(std::move(mesh));
  renderer.color = color;
  return object;
}

GameObject& SolidBox(platform::Engine& engine, const std::string& name, V3 size, V3 position, Color color) {
  GameObject& box = Shape(engine, name, platform::MeshShapes::Box(size), position, color);
  box.GetComponent<platform::MeshRenderer>()->castShadows = false;
  // The same size as the mesh, so the ball is stopped where the box is drawn.
  box.AddComponent<platform::BoxCollider>().size = size;
  return box;
}

void BuildArena(platform::Engine& engine) {
  // The box is 1 m thick and centred at -0.5, so its top lies at y = 0, where the walls and the
  // ball rest.
  SolidBox(engine, "Ground", {kFloorSide, 1, kFloorSide}, {0, -0.5f, 0}, kFloorColor);
  // (20 + 0.5) / 2 = 10.25 puts the walls' inner faces at 10, flush with the floor's edge.
  const float reach = (kFloorSide + kWallThickness) / 2;
  // 20 + 2 * 0.5 = 21: the north and south walls reach one wall thickness past the floor at each
  // end and close the corners, so the east and west walls need only the floor's length.
  const float length = kFloorSide + 2 * kWallThickness;
  const float y = kWallHeight / 2;
  SolidBox(engine, "North Wall", {length, kWallHeight, kWallThickness}, {0, y, reach}, kWallColor);
  SolidBox(engine, "South Wall", {length, kWallHeight, kWallThickness}, {0, y, -reach}, kWallColor);
  SolidBox(engine, "East Wall", {kWallThickness, kWallHeight, kFloorSide}, {reach, y, 0}, kWallColor);
  SolidBox(engine, "West Wall", {kWallThickness, kWallHeight, kFloorSide}, {-reach, y, 0}, kWallColor);
}

void BuildPickUps(platform::Engine& engine) {
  // The order sets the numbering, and so the route BallAutopilot takes: north, east, south, west.
  const V3 places[BallController::kPickUpCount] = {
      {0, 0.5f, kPickUpRing}, {kPickUpRing, 0.5f, 0}, {0, 0.5f, -kPickUpRing}, {-kPickUpRing, 0.5f, 0}};
  for (int i = 0; i < BallController::kPickUpCount; ++i) {
    const std::string name = std::string(BallController::kPickUpName) + " " + std::to_string(i + 1);
    GameObject& pickUp = Shape(engine, name, platform::MeshShapes::Box({kPickUpSide, kPickUpSide, kPickUpSide}),
                               places[i], kPickUpColor);
    pickUp.transform().SetLocalRotation(core::Quaternion::Euler(45, 0, 45));
    auto& trigger = pickUp.AddComponent<platform::BoxCollider>();
    trigger.size = {kPickUpSide, kPickUpSide, kPickUpSide};
    // A trigger reports the touch to OnTriggerEnter without blocking the ball.
    trigger.isTrigger = true;
    pickUp.AddComponent<Rotator>();
  }
}

GameObject& BuildBall(platform::Engine& engine) {
  GameObject& ball =
      Shape(engine, "Player", platform::MeshShapes::Sphere(kBallRadius, 16, 10), {0, kBallRadius, 0}, kBallColor);
  ball.AddComponent<platform::SphereCollider>().radius = kBallRadius;
  auto& body = ball.AddComponent<platform::Rigidbody>();
  body.SetMass(1);
  // A little rolling loss, so a ball let go comes to rest instead of crossing the floor.
  body.drag = 1.5f;
  body.angularDrag = 1.5f;
  ball.AddComponent<BallController>();
  return ball;
}

}  // namespace

void BuildBallScene(platform::Engine& engine) {
  BuildArena(engine);
  BuildPickUps(engine);
  GameObject& ball = BuildBall(engine);

  GameObject& camera = engine.CreateObject("Main Camera");
  camera.transform().SetPosition(kCameraStart);
  // Aimed after it is placed, as the direction depends on the position; 10 up and 10 back tilts
  // the view down 45 degrees.
  camera.transform().LookAt({0, 0, 0});
  auto& view = camera.AddComponent<platform::Camera>();
  view.backgroundColor = {0.62f, 0.72f, 0.82f, 1};  // a pale sky, so the dark GUI window stands out
  // Its Start takes the offset from the poses set here: (0, 10, -10) - (0, 0.5, 0) = (0, 9.5,
  // -10).
  camera.AddComponent<CameraController>().Ball = &ball;

  engine.CreateObject("Back To Menu").AddComponent<BackToMenu>();
}
