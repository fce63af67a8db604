/*
 * Checks how a scene becomes a recorded render frame, and also camera projection and generated
 * meshes. The frame tests build objects through a fixture, step the world with RunFrame, then read
 * back what the null renderer recorded; some call Render again with another alpha, which redraws
 * without stepping physics. Passes and the shadow map name their meshes by index into the frame's
 * opaque list, so those indices mean something only beside the frame they came from. Mesh tests
 * need no engine: they take geometry from the shape builders and measure its winding, closure,
 * volume and bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/device/DeviceServices.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/testing/TestWorld.h"

using core::Vector3;
using platform::Camera;
using platform::GameObject;
using platform::Mesh;
using platform::MeshRenderer;
using platform::NullRenderer;
namespace shapes = platform::MeshShapes;

namespace {

// ---------------------------------------------------------------------------------------
// What the null renderer walks.

struct RenderFixture : ::testing::Test {
  // Members are initialised in the order they are declared, so world must stay first: engine
  // refers into it and renderer is fetched from engine.
  platform::TestWorld world;
  platform::Engine& engine = world.engine();
  // The cast to a reference throws std::bad_cast if the test world runs any other renderer, so a
  // wrong setup fails before a test body starts.
  NullRenderer& renderer = dynamic_cast<NullRenderer&>(engine.renderer());
  std::shared_ptr<const Mesh> box = std::make_shared<const Mesh>(shapes::Box({1, 1, 1}));

  // Returns the camera and hands its object back through the last parameter, because tests need
  // the camera to set what it draws and the object to move, hide or destroy it.
  Camera& AddCamera(const std::string& name, float depth, GameObject*& object) {
    object = &engine.CreateObject(name);
    auto& camera = object->AddComponent<Camera>();
    camera.depth = depth;
    return camera;
  }
  // Gives every mesh the same shared unit box, so each one drawn adds 12 triangles. A test that
  // needs another shape replaces the mesh on the returned renderer.
  MeshRenderer& AddMesh(const std::string& name, GameObject*& object, platform::Transform* parent = nullptr) {
    object = &engine.CreateObject(name, parent);
    auto& renderer = object->AddComponent<MeshRenderer>();
    renderer.mesh = box;
    return renderer;
  }
  /// The camera objects of the last frame, in the order they drew.
  std::vector<std::string> DrawOrder() const {
    std::vector<std::string> names;
    // The frame keeps pointers to cameras, not names, so this has to run while the drawn cameras
    // still exist.
    for (const auto& pass : renderer.lastFrame().cameras) names.push_back(pass.camera->gameObject().name());
    return names;
  }
};

// Puts one object in the scene for each reason to be drawn or skipped: disabled component,
// inactive object, missing mesh, masked layer, texture target. The later steps then change one
// reason at a time and count again.
TEST_F(RenderFixture, DrawsOnlyLiveCamerasByDepthAndLiveMeshesInTheirMask) {
  GameObject *front, *back, *mirror, *off, *hidden;
  AddCamera("front", 2, front);
  Camera& backCamera = AddCamera("back", -1, back);
  Camera& mirrorCamera = AddCamera("mirror", 1, mirror);
  auto texture = std::make_shared<platform::RenderTexture>(256, 128, "RearView");
  mirrorCamera.targetTexture = texture;
  AddCamera("off", 0, off).SetEnabled(false);
  AddCamera("hidden", 0, hidden);
  hidden->SetActive(false);

  GameObject *car, *disabled, *parent, *child, *empty, *ui;
  AddMesh("car", car);
  AddMesh("disabled", disabled).SetEnabled(false);
  AddMesh("parent", parent);
  AddMesh("child", child, &parent->transform());
  AddMesh("empty", empty).mesh = nullptr;
  AddMesh("ui", ui);
  ui->SetLayer(5);
  backCamera.cullingMask = ~(1u << 5);  // the rear view leaves out layer 5
  car->AddComponent<platform::LensFlare>().brightness = 0.5f;
  child->AddComponent<platform::LensFlare>().brightness = 0.0f;  // a dark light is not drawn

  world.RunFrame();
  // The camera drawing into a texture goes first, whatever its depth, so the screen shows
  // this frame's picture of it.
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"mirror", "back", "front"}));
  // Passes are in draw order: 0 is the mirror into its texture, 1 the back camera at depth -1, 2
  // the front camera at depth 2. The size is asserted first because the lines below index all
  // three.
  const auto& passes = renderer.lastFrame().cameras;
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0].target, texture.get());
  EXPECT_EQ(passes[1].target, nullptr);
  // car, parent, child, ui; the back camera leaves out ui.
  EXPECT_EQ(passes[1].opaque.size(), 3u);
  EXPECT_EQ(passes[2].opaque.size(), 4u);
  platform::RenderStats stats = renderer.stats();
  EXPECT_EQ(stats.frames, 1);
  EXPECT_EQ(stats.camerasDrawn, 3);
  EXPECT_EQ(stats.textureTargets, 1);
  // In draw order, the mirror draws 3 meshes more than none and one beyond that for ui, so 4; back
  // draws 3 and front 4, which makes 11 calls whatever order they are added in.
  EXPECT_EQ(stats.drawCalls, 3 + 4 + 4);
  // A box has 6 faces of 2 triangles, so 11 calls give 132 triangles.
  EXPECT_EQ(stats.triangles, 12LL * stats.drawCalls);
  // Only the car's flare is lit, and it is counted once for each of the three cameras that see it.
  EXPECT_EQ(stats.lensFlares, 3);

  // Hiding a parent hides its child; switching cameras and raising depth reorders.
  parent->SetActive(false);
  mirrorCamera.SetEnabled(false);
  off->GetComponent<Camera>()->SetEnabled(true);
  backCamera.depth = 5;
  world.RunFrame();
  // The depths are now 0 for off, 2 for front and 5 for back. The mirror is disabled, so no pass
  // jumps the queue for a texture.
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"off", "front", "back"}));
  // Without parent and child only car and ui are left: off and front draw both, back draws just
  // the car.
  EXPECT_EQ(renderer.stats().drawCalls, 2 + 2 + 1);
  EXPECT_EQ(renderer.stats().textureTargets, 0);

  engine.Destroy(*car);
  engine.Destroy(*front);
  world.RunFrame();  // removal happens at the end of this frame
  world.RunFrame();
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"off", "back"}));
  // The ui mesh is the last one left. The off camera draws it and the back camera masks its layer,
  // so a camera can have a pass with no draw calls.
  EXPECT_EQ(renderer.stats().drawCalls, 1 + 0);
  EXPECT_EQ(renderer.stats().lensFlares, 0);
  // The frame count adds up over the four RunFrame calls, while the draw call and flare counts
  // above describe the latest frame alone.
  EXPECT_EQ(renderer.stats().frames, 4);
}

// ---------------------------------------------------------------------------------------
// The frame the null renderer builds, as every backend does.

/// A ground to cast shadows on (its top at y = 0) and a box-shaped body over it.
struct FrameFixture : RenderFixture {
  // Returns a copy, so a test can keep a pass after rendering again. A camera that did not draw
  // records a failure and yields an empty pass, since gtest's fatal assertions cannot be used in a
  // function that returns a value.
  platform::RenderFrame::CameraPass Pass(const Camera& camera) const {
    for (const auto& pass : renderer.lastFrame().cameras) {
      if (pass.camera == &camera) return pass;
    }
    ADD_FAILURE() << "the camera did not draw";
    return {};
  }
  // The box is 1 high and centred at -0.5, which puts its top at 0. It has a collider but no mesh
  // renderer, so shadows can find it while it adds nothing to the opaque counts.
  void AddGround() {
    GameObject& ground = engine.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<platform::BoxCollider>().size = {40, 1, 40};
  }
  /// A 2 wide, 1 high, 4 long body whose bottom is `height` over the ground.
  MeshRenderer& AddBody(const std::string& name, Vector3 bottom, float yaw = 0) {
    GameObject& object = engine.CreateObject(name);
    // The position is the middle of the body, so half its height of 1 is added to the wanted
    // bottom: a bottom at 3 puts the centre at 3.5.
    object.transform().SetPosition(bottom + Vector3{0, 0.5f, 0});
    object.transform().SetEulerAngles({0, yaw, 0});
    auto& body = object.AddComponent<platform::Rigidbody>();
    // With gravity off and the body kinematic, it stays where the test put it while frames run, so
    // expected positions can be exact.
    body.useGravity = false;
    body.SetKinematic(true);
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = std::make_shared<const Mesh>(shapes::Box({2, 1, 4}));
    return mesh;
  }
  /// The same body a metre up, moving along +z at 10 m/s, drawn between its physics poses.
  MeshRenderer& AddMovingInterpolatedBody(const std::string& name) {
    MeshRenderer& mesh = AddBody(name, {0, 1, 0});
    auto& body = *mesh.gameObject().GetComponent<platform::Rigidbody>();
    // The body must stop being kinematic for its velocity to carry it. Gravity stays off from
    // AddBody, so it moves along z alone and keeps its height.
    body.SetKinematic(false);
    body.interpolation = platform::RigidbodyInterpolation::Interpolate;
    body.SetVelocity({0, 0, 10});
    return mesh;
  }
};

// Two cameras share one place and differ only in their mask, so whatever one sees and the other
// lacks is down to the layer and not to the view.
TEST_F(FrameFixture, ACullingMaskHidesALayersMeshesShadowsAndGlows) {
  AddGround();
  GameObject *eye, *mirrorEye, *ground;
  Camera& main = AddCamera("main", 0, eye);
  eye->transform().SetPosition({0, 2, -10});
  Camera& mirror = AddCamera("mirror", 0, mirrorEye);
  mirrorEye->transform().SetPosition({0, 2, -10});
  mirror.cullingMask = ~(1u << 8);
  AddMesh("road", ground);
  MeshRenderer& car = AddBody("car", {0, 0, 0});
  car.gameObject().SetLayer(8);
  car.gameObject().AddComponent<platform::LensFlare>();

  world.RunFrame();
  const auto seen = Pass(main);
  // Road and car are counted; the ground is only a collider.
  EXPECT_EQ(seen.opaque.size(), 2u);
  EXPECT_EQ(seen.shadows.size(), 1u);
  EXPECT_EQ(seen.lensFlares, 1);
  EXPECT_EQ(seen.glows.size(), 1u) << "the lamp is in front of the camera";
  const auto hidden = Pass(mirror);
  ASSERT_EQ(hidden.opaque.size(), 1u) << "only the road is off layer 8";
  // A pass holds indices, so the mesh is looked up in the frame's opaque list. The assertion above
  // makes sure there is a first index to read.
  EXPECT_EQ(renderer.lastFrame().opaque[hidden.opaque[0]].renderer->gameObject().name(), "road");
  EXPECT_TRUE(hidden.shadows.empty()) << "a body's shadow is on its layer";
  EXPECT_EQ(hidden.lensFlares, 0);
  EXPECT_TRUE(hidden.glows.empty());
}

struct ShadowCase {
  const char* label;
  float height;  // of the body's bottom over the ground (m)
  bool castShadows;
  float strength;  // < 0: no shadow at all
};
// gtest finds this by argument-dependent lookup and prints the label in a failure message, where
// it would otherwise dump the struct's bytes.
void PrintTo(const ShadowCase& c, std::ostream* out) { *out << c.label; }

class BlobShadows : public FrameFixture, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(BlobShadows, LieOnTheGroundUnderTheBodyTurnedWithItAndFadeWithHeight) {
  const ShadowCase& c = GetParam();
  AddGround();
  // Placed off the origin and yawed by 90 degrees, so a blob that ignored the body's position or
  // its turn could not pass by accident.
  MeshRenderer& car = AddBody("car", {3, c.height, -2}, 90);
  car.castShadows = c.castShadows;
  world.RunFrame();

  const auto& shadows = renderer.lastFrame().shadows;
  // A negative strength marks the cases that expect no blob. They return here, before the code
  // below reads the first shadow.
  if (c.strength < 0) {
    EXPECT_TRUE(shadows.empty());
    return;
  }
  ASSERT_EQ(shadows.size(), 1u);
  const platform::RenderFrame::BlobShadow& blob = shadows[0];
  EXPECT_EQ(blob.body, car.gameObject().GetComponent<platform::Rigidbody>());
  EXPECT_NEAR(blob.strength, c.strength, 1e-4);
  const Vector3 centre = blob.model.MultiplyPoint3x4({0, 0, 0});
  EXPECT_NEAR(centre.x, 3, 1e-3);
  EXPECT_NEAR(centre.z, -2, 1e-3);
  EXPECT_GT(centre.y, 0) << "just above the ground, against flicker";
  EXPECT_LT(centre.y, 0.1f);
  // Turned a quarter to the right, the 4 long body lies along x, and so does its blob, a
  // little larger than the body.
  const Vector3 along = blob.model.MultiplyPoint3x4({0, 0, 1}) - centre;
  // The blob's local unit points map to its half extents. The body's half length is 2 and its half
  // width 1, so with the 1.15 margin the expected values are 2.3 along x and 1.15 along z.
  // Absolute values are used because either end of the blob will do.
  const Vector3 across = blob.model.MultiplyPoint3x4({1, 0, 0}) - centre;
  EXPECT_NEAR(std::abs(along.x), 2 * 1.15f, 1e-3);
  EXPECT_NEAR(std::abs(across.z), 1 * 1.15f, 1e-3);
}

// Strength is 0.45 on the ground and half of that, 0.225, at 3 m; at 8 m there is no shadow left.
// The last case is on the ground as well, so only the castShadows flag can remove its blob.
INSTANTIATE_TEST_SUITE_P(Heights, BlobShadows,
                         ::testing::Values(ShadowCase{"OnTheGround", 0, true, 0.45f},
                                           ShadowCase{"HalfWayUp", 3, true, 0.225f},
                                           ShadowCase{"BeyondReach", 8, true, -1},
                                           ShadowCase{"NotCasting", 0, false, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FrameFixture, AnInterpolatedBodyIsDrawnBetweenItsLastTwoPhysicsPoses) {
  AddGround();
  MeshRenderer& car = AddMovingInterpolatedBody("car");
  world.RunFrames(5);
  // Renders the same physics state again at another alpha. The car is the only mesh in the scene,
  // so the first opaque entry is the car.
  auto drawnZ = [&](float alpha) {
    renderer.Render(engine, alpha);
    return renderer.lastFrame().opaque.at(0).model.MultiplyPoint3x4({0, 0, 0}).z;
  };
  // This is the pose physics left behind. At 10 m/s a step of 0.02 s covers 0.2 m, so alpha 0 must
  // draw the car 0.2 m behind it and alpha 0.5 must draw it 0.1 m behind.
  const float last = car.transform().position().z;
  EXPECT_NEAR(drawnZ(1), last, 1e-4) << "at the end of the step it is where physics left it";
  EXPECT_NEAR(drawnZ(0), last - 10 * 0.02f, 1e-3) << "at its start, one step back";
  EXPECT_NEAR(drawnZ(0.5f), last - 10 * 0.01f, 1e-3);
}

// Meshes move with the nearest body above them, at any depth, and only meshes under one:
// made in an order that alternates between parents with and without a body.
TEST_F(FrameFixture, EveryMeshUnderAnInterpolatedBodyMovesWithItAndNoOtherDoes) {
  AddGround();
  MeshRenderer& car = AddMovingInterpolatedBody("car");
  // An object with neither body nor mesh sits between the car and its parts, so finding the body
  // takes a walk of more than one level up.
  GameObject& frame = engine.CreateObject("frame", &car.transform());
  GameObject& post = engine.CreateObject("post");
  GameObject *wheel, *sign, *mirror, *lamp;
  // Wheel and mirror hang under the car, sign and lamp under the post. Making them in turn catches
  // a result carried over from one mesh to the next.
  AddMesh("wheel", wheel, &frame.transform());
  AddMesh("sign", sign, &post.transform());
  AddMesh("mirror", mirror, &frame.transform());
  AddMesh("lamp", lamp, &post.transform());
  world.RunFrames(5);

  // Finds the draw by its object instead of by position in the list, so the test does not depend
  // on the order meshes are recorded in.
  auto drawnZ = [&](const GameObject* object, float alpha) {
    renderer.Render(engine, alpha);
    for (const auto& draw : renderer.lastFrame().opaque) {
      if (&draw.renderer->gameObject() == object) return draw.model.MultiplyPoint3x4({0, 0, 0}).z;
    }
    ADD_FAILURE() << object->name() << " was not drawn";
    return 0.0f;
  };
  for (const GameObject* moving : {&car.gameObject(), wheel, mirror}) {
    // Only the difference between the two ends of a step is compared, 0.2 m, so each part's own
    // offset from the car does not matter.
    EXPECT_NEAR(drawnZ(moving, 1) - drawnZ(moving, 0), 10 * 0.02f, 1e-3) << moving->name() << " moves with the car";
  }
  for (const GameObject* still : {sign, lamp}) {
    // Exact equality is intended: a mesh with no body above it must not be touched by alpha at
    // all, not even by rounding.
    EXPECT_EQ(drawnZ(still, 1), drawnZ(still, 0)) << still->name() << " has no body above it";
  }
}

// A hood camera or a physics-driven rig sees the car steady between physics steps, and the
// world going by; a camera on no body, or on one drawn at its physics pose, is not moved.
TEST_F(FrameFixture, ACameraOnAnInterpolatedBodyIsDrawnFromBetweenItsPoses) {
  AddGround();
  MeshRenderer& car = AddMovingInterpolatedBody("car");
  GameObject& mount = engine.CreateObject("mount", &car.transform());
  // The camera is mounted through an extra object with an offset, so its view has to follow the
  // body through the hierarchy and not just copy the body's position.
  mount.transform().SetLocalPosition({0, 1, 0.5f});
  GameObject* hood = nullptr;
  Camera& hoodCamera = AddCamera("hood", 0, hood);
  hood->transform().SetParent(&mount.transform(), false);
  GameObject* street = nullptr;
  Camera& streetCamera = AddCamera("street", 1, street);
  street->transform().SetPosition({5, 2, 0});
  GameObject* post = nullptr;
  AddMesh("post", post);
  post->transform().SetPosition({2, 0, 30});
  world.RunFrames(5);

  // Gives the object's position in the camera's own space. The view matrix is fetched after
  // rendering, because it depends on alpha just as the model matrix does, and the two must come
  // from the same frame.
  auto seen = [&](const Camera& camera, const GameObject& object, float alpha) {
    renderer.Render(engine, alpha);
    for (const auto& draw : renderer.lastFrame().opaque) {
      if (&draw.renderer->gameObject() == &object)
        return Pass(camera).view.MultiplyPoint3x4(draw.model.MultiplyPoint3x4({}));
    }
    ADD_FAILURE() << object.name() << " was not drawn";
    return Vector3{};
  };
  const GameObject& carObject = car.gameObject();
  // Camera and car are shifted by the same amount, so the car stands still in the hood view. If
  // only one of them were interpolated, it would jump by up to 0.2 m within a step.
  EXPECT_TRUE(Vector3::Approximately(seen(hoodCamera, carObject, 0), seen(hoodCamera, carObject, 1), 1e-4f));
  EXPECT_NEAR(seen(hoodCamera, *post, 0).z - seen(hoodCamera, *post, 1).z, 10 * 0.02f, 1e-3f)
      << "the post comes nearer";
  // The street camera stays put and looks along +z, so the car's whole 0.2 m shows up as growing
  // depth, opposite in sign to the post seen from the hood.
  EXPECT_NEAR(seen(streetCamera, carObject, 1).z - seen(streetCamera, carObject, 0).z, 10 * 0.02f, 1e-3f);
  EXPECT_EQ(seen(streetCamera, *post, 0), seen(streetCamera, *post, 1));

  // No frame is run after this switch, so the same physics state is drawn both ways. With
  // interpolation off the camera sits at the physics pose for any alpha.
  car.gameObject().GetComponent<platform::Rigidbody>()->interpolation = platform::RigidbodyInterpolation::None;
  EXPECT_EQ(seen(hoodCamera, *post, 0), seen(hoodCamera, *post, 1));
}

TEST_F(FrameFixture, TheSkyIsDrawnOnlyWhileTheScenesAtmosphereIsLiveAndItsNumbersStayInRange) {
  GameObject *eye, *road;
  Camera& camera = AddCamera("main", 0, eye);
  eye->transform().SetPosition({0, 2, -5});
  AddMesh("road", road);
  world.RunFrame();
  EXPECT_FALSE(renderer.lastFrame().sky.on) << "indoors: the flat background colour";

  GameObject& air = engine.CreateObject("Atmosphere");
  // The values set below are out of range on purpose. The frame has to hold usable numbers
  // whatever the component says, while the two colours must pass through unchanged.
  auto& atmosphere = air.AddComponent<platform::Atmosphere>();
  atmosphere.sunDegrees = 90;                // a sun filling the sky
  atmosphere.fogStart = -10;                 // fog behind the camera
  atmosphere.fogEnd = -20;                   // ending before it starts
  renderer.lighting.towardsSun = {0, 0, 0};  // no direction at all
  world.RunFrame();
  const platform::RenderFrame::Sky& sky = renderer.lastFrame().sky;
  ASSERT_TRUE(sky.on);
  EXPECT_EQ(sky.horizon, atmosphere.horizon);
  EXPECT_EQ(sky.zenith, atmosphere.zenith);
  EXPECT_LE(sky.sunDegrees, 10.0f);
  EXPECT_GE(sky.fogStart, 0.0f);
  EXPECT_GT(sky.fogEnd, sky.fogStart) << "a fog that ends where it starts is a wall";
  // A zero vector has no direction and dividing by its length would give NaN, so the frame must
  // put some unit vector in its place. Which one it picks is left open here.
  EXPECT_NEAR(sky.towardsSun.magnitude(), 1.0f, 1e-5f);
  const Vector3 seenFrom = Pass(camera).eye;
  EXPECT_NEAR((seenFrom - Vector3{0, 2, -5}).magnitude(), 0.0f, 1e-4f) << "fog is measured from the camera";

  renderer.lighting.towardsSun = {0, 3, 4};
  world.RunFrame();
  // The length of (0, 3, 4) is 5, so the normalised z is 4 / 5 = 0.8.
  EXPECT_NEAR(renderer.lastFrame().sky.towardsSun.z, 0.8f, 1e-5f);

  // Hiding the object is enough to turn the sky off; the component itself stays enabled.
  air.SetActive(false);  // the scene that owned it going away
  world.RunFrame();
  EXPECT_FALSE(renderer.lastFrame().sky.on);
}

TEST_F(FrameFixture, TheRearViewDrawsIntoItsTextureOnlyWhileEnabled) {
  GameObject *eye, *rearEye, *road;
  AddCamera("main", 0, eye);
  Camera& rear = AddCamera("rear", 0, rearEye);
  auto mirror = std::make_shared<platform::RenderTexture>(320, 160, "RearView");
  rear.targetTexture = mirror;
  rear.SetEnabled(false);  // as the car's, until the gear goes into reverse
  AddMesh("road", road);
  // Compares addresses, so only a pass into this very texture counts, not one into another texture
  // of the same size.
  auto drawsIntoMirror = [&] {
    for (const auto& pass : renderer.lastFrame().cameras) {
      if (pass.target == mirror.get()) return true;
    }
    return false;
  };

  world.RunFrame();
  EXPECT_FALSE(drawsIntoMirror());
  EXPECT_EQ(renderer.stats().textureTargets, 0);

  rear.SetEnabled(true);
  world.RunFrame();
  ASSERT_TRUE(drawsIntoMirror());
  // Both cameras have depth 0, so it is the texture target that puts the rear view first.
  const auto& first = renderer.lastFrame().cameras.at(0);
  EXPECT_EQ(first.target, mirror.get()) << "drawn before the screen that shows it";
  // The pass takes its size from the texture it draws into, not from the screen.
  EXPECT_EQ(first.width, 320);
  EXPECT_EQ(first.height, 160);
  EXPECT_EQ(first.opaque.size(), 1u);
  EXPECT_EQ(renderer.stats().textureTargets, 1);

  rear.SetEnabled(false);
  world.RunFrame();
  EXPECT_FALSE(drawsIntoMirror());
}

// ---------------------------------------------------------------------------------------
// Camera projection.

struct CameraPose {
  const char* label;
  Vector3 position;
  Vector3 euler;  // degrees
  bool toTexture;
};
void PrintTo(const CameraPose& c, std::ostream* out) { *out << c.label; }

class CameraProjection : public RenderFixture, public ::testing::WithParamInterface<CameraPose> {};

// Checks the projection against the transform's own axes instead of fixed numbers, so the same
// expectations hold for any position, rotation or target size.
TEST_P(CameraProjection, PointsAheadLandMidScreenAndRaysGoBackThroughThem) {
  const CameraPose& pose = GetParam();
  GameObject* object = nullptr;
  Camera& camera = AddCamera("eye", 0, object);
  object->transform().SetPosition(pose.position);
  object->transform().SetEulerAngles(pose.euler);
  // The aspect ratio has to come from the target. At 300 by 200 it is 1.5, and a camera that still
  // used the screen's size would miss the middle expected below.
  if (pose.toTexture) camera.targetTexture = std::make_shared<platform::RenderTexture>(300, 200);
  const float width = pose.toTexture ? 300.0f : static_cast<float>(engine.screen().width);
  const float height = pose.toTexture ? 200.0f : static_cast<float>(engine.screen().height);
  const platform::Transform& t = object->transform();

  const Vector3 ahead = camera.WorldToScreenPoint(t.position() + t.forward() * 10.0f);
  EXPECT_NEAR(ahead.x, width / 2, 1e-2);
  EXPECT_NEAR(ahead.y, height / 2, 1e-2);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-3) << "z is the distance in front of the camera";

  // No axis is mirrored: right of the camera is right on screen, up is up.
  const Vector3 offAxis = camera.WorldToScreenPoint(t.position() + t.forward() * 10.0f + t.right() + t.up() * 2.0f);
  EXPECT_GT(offAxis.x, width / 2);
  EXPECT_GT(offAxis.y, height / 2);
  // At the top edge of a 60 degree view, 10 units out, the half height is 10 tan 30.
  const Vector3 topEdge = camera.WorldToScreenPoint(t.position() + t.forward() * 10.0f +
                                                    t.up() * (10.0f * std::tan(30.0f * 3.14159265f / 180.0f)));
  // 10 tan 30 is about 5.77 units up, which must land on the last row. Screen y therefore grows
  // upwards, from 0 at the bottom to the full height at the top.
  EXPECT_NEAR(topEdge.y, height, 0.05);

  const platform::Ray ray = camera.ScreenPointToRay(offAxis);
  EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5);
  EXPECT_NEAR(Vector3::Dot(ray.origin - t.position(), t.forward()), camera.nearClipPlane, 1e-5)
      << "the ray starts on the near plane";
  const Vector3 target = t.position() + t.forward() * 10.0f + t.right() + t.up() * 2.0f;
  // Projects the target on the ray to get the nearest point along it. If the ray passes through
  // the target, the distance measured next is zero but for rounding.
  const float along = Vector3::Dot(target - ray.origin, ray.direction);
  EXPECT_LT(Vector3::Distance(ray.GetPoint(along), target), 1e-3) << "the ray passes through the point it came from";
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraProjection,
                         ::testing::Values(CameraPose{"AtOrigin", {0, 0, 0}, {0, 0, 0}, false},
                                           CameraPose{"TurnedAndTilted", {3, 2, -7}, {20, 135, 0}, false},
                                           CameraPose{"RolledIntoTexture", {-1, 5, 4}, {-10, -60, 15}, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------------
// Generated meshes.

/// Volume enclosed, by the divergence theorem; positive only if every face points out.
double SignedVolume(const Mesh& mesh) {
  double volume = 0.0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]];
    const Vector3 b = mesh.vertices[mesh.indices[i + 1]];
    const Vector3 c = mesh.vertices[mesh.indices[i + 2]];
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. For a
    // centred box of 1 by 2 by 3 each of the six faces adds 1, giving 6; turning all the windings
    // round would give -6.
    volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
  }
  return volume;
}

/// Closed and consistently wound: with vertices welded by position, every directed edge
/// appears exactly once and its reverse exactly once.
bool IsClosedAndConsistent(const Mesh& mesh, std::string& problem) {
  // Flat shading gives a corner one vertex per face, so corners are matched by position, rounded
  // to 1e-4, and not by index. Parts of a mesh closer together than that count as the same point.
  auto key = [](const Vector3& v) {
    return std::make_tuple(std::lround(v.x * 1e4), std::lround(v.y * 1e4), std::lround(v.z * 1e4));
  };
  using Key = decltype(key(Vector3{}));
  std::map<std::pair<Key, Key>, int> edges;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    for (int e = 0; e < 3; ++e) {
      const Key from = key(mesh.vertices[mesh.indices[i + e]]);
      const Key to = key(mesh.vertices[mesh.indices[i + (e + 1) % 3]]);
      // Two corners of one triangle fall on the same point, so it has no area. It is reported here
      // because such an edge would be its own reverse and confuse the count below.
      if (from == to) {
        problem = "degenerate edge";
        return false;
      }
      ++edges[{from, to}];
    }
  }
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    // Neighbouring faces wound alike cross their shared edge in opposite directions. A count above
    // 1 means two faces run along it the same way, and a missing reverse means a hole. A good box
    // has 36 directed edges, 18 pairs.
    if (count != 1 || reverse == edges.end() || reverse->second != 1) {
      problem = "an edge is open or wound the same way by two faces";
      return false;
    }
  }
  return true;
}

/// Every triangle's winding agrees with its normals, and the normals are unit length.
void ExpectWindingMatchesUnitNormals(const Mesh& mesh) {
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
  // Sizes and indices are checked before the loop below, which uses them to read vertices and
  // normals without further checks.
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
  for (const Vector3& n : mesh.normals) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-5);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]];
    const Vector3 face = Vector3::Cross(mesh.vertices[mesh.indices[i + 1]] - a, mesh.vertices[mesh.indices[i + 2]] - a);
    for (int k = 0; k < 3; ++k) {
      // A dot product of 0.999 allows about 2.5 degrees, so normals must be flat per face.
      // Smoothed normals on a 12-sided wheel would lean 15 degrees, a dot product of 0.966, and
      // fail.
      ASSERT_GT(Vector3::Dot(face.normalized(), mesh.normals[mesh.indices[i + k]]), 0.999f) << "triangle " << i / 3;
    }
  }
}

struct SolidCase {
  const char* label;
  Mesh mesh;
  Vector3 size;
  Vector3 center;
  double volume;  // < 0: only checked to be positive and below the round shape's own
};
void PrintTo(const SolidCase& c, std::ostream* out) { *out << c.label; }

class Solids : public ::testing::TestWithParam<SolidCase> {};

TEST_P(Solids, AreClosedOutwardFacingAndTheirSize) {
  const SolidCase& c = GetParam();
  ExpectWindingMatchesUnitNormals(c.mesh);
  std::string problem;
  EXPECT_TRUE(IsClosedAndConsistent(c.mesh, problem)) << problem;
  EXPECT_TRUE(c.mesh.IsValid());
  EXPECT_TRUE(Vector3::Approximately(c.mesh.bounds.size(), c.size, 1e-5f)) << c.mesh.bounds.size();
  EXPECT_TRUE(Vector3::Approximately(c.mesh.bounds.center, c.center, 1e-5f)) << c.mesh.bounds.center;
  const double volume = SignedVolume(c.mesh);
  if (c.volume > 0) {
    EXPECT_NEAR(volume, c.volume, 1e-4);
  } else {
    EXPECT_GT(volume, 0.0);
    // A round shape built from flat faces lies inside the true one, so its volume stays below it.
    // The case stores that limit negated, which is why the sign is turned back here.
    EXPECT_LT(volume, -c.volume);
  }
}

constexpr double kPi = 3.14159265358979;
// Polygon area of 12 segments of radius 0.5: (n / 2) r^2 sin(2 pi / n).
constexpr double kDodecagon = 6.0 * 0.25 * 0.5;

// The 12-gon has an area of 0.75, so the wheel holds 0.75 * 0.3 = 0.225 and the cone a third of
// 0.75, 0.25. The ramp is half its 2 by 1 by 4 box, 4. Twelve segments put corners on both axes,
// so the bounds reach the full diameter; three do not, hence the shifted centres.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Solids,
    ::testing::Values(
        SolidCase{"Box", shapes::Box({1, 2, 3}), {1, 2, 3}, {}, 6.0},
        SolidCase{"Wheel", shapes::Cylinder(0.5f, 0.3f, 12), {1, 0.3f, 1}, {}, kDodecagon * 0.3},
        SolidCase{"Cone", shapes::Cone(0.5f, 1.0f, 12), {1, 1, 1}, {}, kDodecagon / 3.0},
        // Three segments: a triangle with a corner at +x, so its box reaches from -0.5 to 1.
        SolidCase{"TriangularCylinder",
                  shapes::Cylinder(1.0f, 1.0f, 3),
                  {1.5f, 1, std::sqrt(3.0f)},
                  {0.25f, 0, 0},
                  3.0 * std::sqrt(3.0) / 4.0},
        SolidCase{"Ramp", shapes::Ramp({2, 1, 4}), {2, 1, 4}, {}, 4.0},
        SolidCase{"Sphere", shapes::Sphere(1.0f, 8, 6), {2, 2, 2}, {}, -4.0 / 3.0 * kPi},
        SolidCase{
            "CoarsestSphere", shapes::Sphere(1.0f, 3, 2), {1.5f, 2, std::sqrt(3.0f)}, {0.25f, 0, 0}, -4.0 / 3.0 * kPi}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MeshShapes, StripedPlaneFacesUpAndPaintsItsLines) {
  const shapes::Stripes stripes{3, 0.2f, platform::Color::gray(), platform::Color::white()};
  // Runs the same checks on a plain plane and a striped one. The plain plane has no colours, so
  // the paint checks are skipped for it.
  for (const Mesh& plane : {shapes::Plane(6, 4), shapes::Plane(6, 4, stripes)}) {
    ExpectWindingMatchesUnitNormals(plane);
    EXPECT_TRUE(plane.IsValid());
    double area = 0.0, painted = 0.0;
    for (std::size_t i = 0; i + 2 < plane.indices.size(); i += 3) {
      const Vector3 a = plane.vertices[plane.indices[i]];
      const Vector3 face =
          Vector3::Cross(plane.vertices[plane.indices[i + 1]] - a, plane.vertices[plane.indices[i + 2]] - a);
      EXPECT_GT(face.y, 0.0f) << "the plane faces up";
      area += face.magnitude() / 2.0;
      // The first corner's colour stands for the whole triangle, which holds as long as bands do
      // not share vertices across a colour change.
      if (!plane.colors.empty() && plane.colors[plane.indices[i]] == stripes.stripe) painted += face.magnitude() / 2.0;
    }
    // Summed area catches both kinds of mistake: a gap between bands makes it less than 6 * 4 =
    // 24, an overlap makes it more.
    EXPECT_NEAR(area, 24.0, 1e-4) << "the bands cover the plane exactly once";
    if (!plane.colors.empty()) {
      EXPECT_NEAR(painted, 3 * 0.2 * 4, 1e-4) << "three lines 0.2 wide across the 4 deep plane";
    }
    EXPECT_TRUE(Vector3::Approximately(plane.bounds.size(), {6, 0, 4}, 1e-5f));
  }
}

TEST(Mesh, IsValidRefusesWhatABackendWouldReadPastTheEndOf) {
  Mesh mesh = shapes::Box({1, 1, 1});
  ASSERT_TRUE(mesh.IsValid());
  Mesh outOfRange = mesh;
  // Indices count from 0, so the vertex count itself is the first value out of range.
  outOfRange.indices.back() = static_cast<std::uint32_t>(mesh.vertices.size());
  Mesh partialTriangle = mesh;
  partialTriangle.indices.pop_back();
  Mesh missingNormal = mesh;
  missingNormal.normals.pop_back();
  Mesh fewColours = mesh;
  // Colours and coordinates may be left out, but once present there must be one for each vertex.
  // Three are too few for a box.
  fewColours.colors.assign(3, platform::Color::red());
  Mesh fewCoordinates = mesh;
  fewCoordinates.uv.assign(3, core::Vector2{});
  for (const Mesh* broken : {&outOfRange, &partialTriangle, &missingNormal, &fewColours, &fewCoordinates})
    EXPECT_FALSE(broken->IsValid());
  // The counterpart to the short list above: with one coordinate per vertex the mesh is valid
  // again, so it is the length that was refused.
  Mesh coordinates = mesh;
  coordinates.uv.assign(mesh.vertices.size(), core::Vector2{});
  EXPECT_TRUE(coordinates.IsValid());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Textures and the sun's shadow map, as the frame records them.

namespace {

std::shared_ptr<const platform::Texture> Checker() {
  auto texture = std::make_shared<platform::Texture>();
  texture->name = "Checker";
  texture->width = texture->height = 2;
  // Two by two pixels at four bytes each take 16 bytes, so dropping a single byte is enough to
  // make the texture incomplete.
  texture->pixels = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  return texture;
}

// Takes the mesh by value and fills in its coordinates before it becomes const. All vertices get
// the same coordinate, since the test asks only whether coordinates are there.
std::shared_ptr<const Mesh> WithUv(Mesh mesh) {
  mesh.uv.assign(mesh.vertices.size(), core::Vector2{0.5f, 0.5f});
  return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace

TEST_F(FrameFixture, ATextureIsDrawnOnlyOnAMeshWithCoordinatesAndOnlyWhenItsPixelsAreWhole) {
  GameObject *eye, *object;
  AddCamera("main", 0, eye);
  const std::shared_ptr<const platform::Texture> checker = Checker();
  // A copy is cut short, so the checker shared by the other cases stays whole.
  auto broken = std::make_shared<platform::Texture>(*checker);
  broken->pixels.pop_back();
  struct Case {
    const char* label;
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const platform::Texture> texture;
    bool textured;
  };
  const Case cases[] = {
      {"coordinates and a texture", WithUv(shapes::Box({1, 1, 1})), checker, true},
      {"no coordinates", box, checker, false},
      {"no texture", WithUv(shapes::Box({1, 1, 1})), nullptr, false},
      {"pixels short of the size", WithUv(shapes::Box({1, 1, 1})), broken, false},
  };
  for (const Case& c : cases) {
    MeshRenderer& mesh = AddMesh(c.label, object);
    mesh.mesh = c.mesh;
    mesh.texture = c.texture;
  }
  world.RunFrame();
  const auto& opaque = renderer.lastFrame().opaque;
  ASSERT_EQ(opaque.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Draws are matched to cases by index, so this relies on meshes being recorded in the order
    // they were added. The pointers are compared, so the frame must refer to the case's own
    // texture.
    EXPECT_EQ(opaque[i].texture, cases[i].textured ? cases[i].texture.get() : nullptr) << cases[i].label;
  }
}

TEST_F(FrameFixture, TheTextureLimitPicksTheShadowMapsSizeOrBlobShadows) {
  AddGround();
  GameObject* eye;
  AddCamera("main", 0, eye).transform().SetPosition({0, 6, -10});
  eye->transform().SetEulerAngles({30, 0, 0});
  MeshRenderer& car = AddBody("car", {0, 0, 0});
  GameObject* road;
  AddMesh("road", road).castShadows = false;
  struct Case {
    int limit;
    int size;  // 0: blob shadows
  };
  // The first step of the limit halves the map from 1024 to 512, and the second gives it up. The
  // scene stays the same throughout, so the limit alone decides.
  for (const Case c : {Case{0, 1024}, Case{1, 512}, Case{2, 0}}) {
    engine.device().SetGlobalTextureLimit(c.limit);
    world.RunFrame();
    const platform::RenderFrame& frame = renderer.lastFrame();
    EXPECT_EQ(frame.shadowMap.on, c.size > 0) << "limit " << c.limit;
    EXPECT_EQ(frame.shadowMap.size, c.size) << "limit " << c.limit;
    EXPECT_EQ(frame.shadows.size(), 1u) << "the blob stays ready as the fallback";
    if (c.size == 0) {
      EXPECT_TRUE(frame.shadowMap.casters.empty());
      EXPECT_EQ(renderer.stats().shadowCasters, 0);
      // Without a map there is no caster to index, so the checks below are skipped.
      continue;
    }
    // The car is the one caster: the road has castShadows off, and the ground has no mesh.
    ASSERT_EQ(frame.shadowMap.casters.size(), 1u) << "the road casts nothing";
    EXPECT_EQ(frame.opaque[frame.shadowMap.casters[0]].renderer, &car);
    EXPECT_EQ(renderer.stats().shadowCasters, 1);
  }

  // A backend that cannot make the map keeps to blobs whatever the quality.
  engine.device().SetGlobalTextureLimit(0);
  // A separate builder fills a frame of its own, so support can be switched off without touching
  // the renderer. The limit was put back to 0 first, so quality cannot be what keeps the map off.
  platform::FrameBuilder builder;
  builder.shadowMapSupported = false;
  platform::RenderFrame frame;
  builder.Build(engine, 0, platform::Lighting{}, frame);
  EXPECT_FALSE(frame.shadowMap.on);
  EXPECT_EQ(frame.shadows.size(), 1u);
}

TEST_F(FrameFixture, TheShadowMapHoldsItsCastersAndItsTexelGridStillWhileTheCameraMoves) {
  AddGround();
  GameObject* eye;
  Camera& camera = AddCamera("main", 0, eye);
  eye->transform().SetEulerAngles({35, 0, 0});
  const MeshRenderer& car = AddBody("car", {1, 0, 3}, 30);
  // The camera starts at z = -8 looking forward and down, so a body at z = -60 is far behind it.
  MeshRenderer& hidden = AddBody("behind the camera's view", {0, 0, -60});
  // A wall longer than the view, so the map follows the camera along it.
  GameObject* wall;
  AddMesh("wall", wall).mesh = std::make_shared<const Mesh>(shapes::Box({0.5f, 1, 400}));
  wall->transform().SetPosition({-3, 0.5f, 0});
  const platform::Bounds bounds = car.mesh->bounds;
  core::Matrix4x4 first;
  bool moved = false;
  const Vector3 landmark{2, 0, 5};  // a point on the ground
  float landmarkTexel = 0;
  for (int step = 0; step < 6; ++step) {
    // Creeping forward a few centimetres at a time, as a car does at a frame's pace.
    eye->transform().SetPosition({0.013f * step, 5, -8 + 0.037f * step});
    world.RunFrame();
    const platform::RenderFrame::ShadowMap& map = renderer.lastFrame().shadowMap;
    ASSERT_TRUE(map.on);
    ASSERT_GT(map.texel, 0);
    for (const std::uint32_t i : map.casters) {
      EXPECT_NE(renderer.lastFrame().opaque[i].renderer, &hidden) << "far out of the view, it is left out";
    }
    // Only what the map covers reads it.
    for (const auto& draw : renderer.lastFrame().opaque) {
      // Only the two bodies have a known answer here: the car must read the map, the one behind
      // must not. The long wall is left out of this check.
      if (draw.renderer == &car || draw.renderer == &hidden) {
        EXPECT_EQ(draw.inShadowMap, draw.renderer == &car) << draw.renderer->gameObject().name();
      }
    }
    // Every corner of the car lies inside the map, depth included.
    const platform::Transform& t = car.transform();
    const core::Matrix4x4 model = core::Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of the counter picks the low or high side of one axis, so 0 to 7 visits all
      // corners. Corner 5, binary 101, is max x, min y, max z.
      const Vector3 local{corner & 1 ? bounds.max().x : bounds.min().x, corner & 2 ? bounds.max().y : bounds.min().y,
                          corner & 4 ? bounds.max().z : bounds.min().z};
      const Vector3 onMap = map.viewProjection.MultiplyPoint(model.MultiplyPoint3x4(local));
      // The map covers -1 to 1 on each axis. A corner outside it would have its shadow cut off, in
      // x or y at the map's edge and in z at its depth range.
      EXPECT_LT(std::abs(onMap.x), 1.0f);
      EXPECT_LT(std::abs(onMap.y), 1.0f);
      EXPECT_LT(std::abs(onMap.z), 1.0f);
    }
    // A fixed point of the world keeps its place within its texel: the grid moves in
    // whole texels, so shadow edges do not crawl.
    const float texelX = (map.viewProjection.MultiplyPoint(landmark).x + 1) * 0.5f * static_cast<float>(map.size);
    const float within = texelX - std::floor(texelX);
    // The first step sets the reference, and later steps are compared with it and not with the
    // step before, so a slow drift cannot slip through.
    if (step == 0) {
      landmarkTexel = within;
      first = map.viewProjection;
    }
    EXPECT_NEAR(within, landmarkTexel, 0.02f) << "step " << step;
    // Without this, a map that never moved would pass the steady-texel check for the wrong reason.
    moved = moved || !core::Matrix4x4::Approximately(map.viewProjection, first, 1e-6f);
  }
  EXPECT_TRUE(moved) << "the map follows the camera along the wall";
  (void)camera;
}

TEST_F(FrameFixture, CastersSeenOnlyByACameraIntoATextureStillCastIntoTheMap) {
  // A panel's still: the screen draws only effects while a camera at its place draws the
  // course into a texture; the course's shadows must be in that picture.
  AddGround();
  GameObject *eye, *stillEye;
  Camera& screen = AddCamera("main", 0, eye);
  eye->transform().SetPosition({0, 6, -10});
  eye->transform().SetEulerAngles({30, 0, 0});
  // The mask leaves the screen camera a single layer, so the car is in the picture of the texture
  // camera alone, although both stand at the same place with the same tilt.
  screen.cullingMask = 1 << platform::Layers::kTransparentFX;
  Camera& still = AddCamera("still", 0, stillEye);
  stillEye->transform().SetPosition({0, 6, -10});
  stillEye->transform().SetEulerAngles({30, 0, 0});
  still.targetTexture = std::make_shared<platform::RenderTexture>(128, 72, "PanelStill");
  const MeshRenderer& car = AddBody("car", {0, 0, 0});

  world.RunFrame();
  const platform::RenderFrame& frame = renderer.lastFrame();
  ASSERT_TRUE(frame.shadowMap.on);
  // If casters were gathered only from cameras that draw to the screen, this list would be empty
  // and the texture would show the car without its shadow.
  ASSERT_EQ(frame.shadowMap.casters.size(), 1u);
  EXPECT_EQ(frame.opaque[frame.shadowMap.casters[0]].renderer, &car);
}
