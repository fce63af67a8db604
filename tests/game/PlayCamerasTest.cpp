#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutopilotRun.h"
#include "app/DesktopRunner.h"
#include "app/GameScenes.h"
#include "cameras/CarCameraSystem.h"
#include "cameras/OrbitCamera.h"
#include "cameras/ThirdPersonCamera.h"
#include "core/Mathf.h"
#include "level/Autopilot.h"
#include "level/CameraSightCheck.h"
#include "level/CarCameraSystemHost.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/KeyboardDriving.h"
#include "level/PlayCameras.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/ObjectTemplate.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "vehicle/CarCatalogue.h"
#include "vehicle/SimpleCarController.h"

namespace {

using core::Vector2;
using core::Vector3;
using platform::GameObject;

/// The game's own play scene, loaded as a level button would, on a store that may hold a
/// camera choice from before.
struct PlayCamerasFixture : ::testing::Test {
  std::unique_ptr<platform::TestWorld> world;

  void Load(std::optional<int> savedCamera = std::nullopt, int levelIndex = 0) {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    if (savedCamera) world->store().SetInt("currentCamera", *savedCamera);
    world->store().SetInt("currentlevel", levelIndex);
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(3);  // loads, starts, and the car rig is set up
  }
  GameManager& level() { return *GameManager::instance; }
  GameObject& Widget(const char* name) {
    GameObject* found = world->engine().Find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  bool Shown(const char* name) {
    GameObject* found = world->engine().Find(name);
    return found && found->activeInHierarchy();
  }
  /// The rig whose camera is enabled; -1 when none is or more than one.
  int EnabledRig() {
    int enabled = -1;
    for (int i = 0; i < static_cast<int>(level().cameras.size()); ++i) {
      if (!level().RigCamera(i)->enabled()) continue;
      if (enabled >= 0) return -1;
      enabled = i;
    }
    return enabled;
  }
  CarCameraSystem& carRig() { return *level().cameras.at(PlayCameras::kCarSystem)->GetComponent<CarCameraSystem>(); }
  ThirdPersonCamera& ringRig() {
    return *level().cameras.at(PlayCameras::kRingOrbit)->GetComponent<ThirdPersonCamera>();
  }
  void Click(const char* name) { platform::UiTestDriver(world->engine()).Click(Widget(name)); }
  void ChooseRig(int index) {
    while (level().CurrentCamera() != index) Click("CameraButton");
  }
  /// A finger goes down on `start`, moves by `pixels` over a few frames and lifts.
  void Drag(Vector2 start, Vector2 pixels) {
    platform::ScriptedInputSource& input = world->input();
    input.TouchBegin(0, start);
    world->RunFrame();
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
      input.TouchMove(0, start + pixels * (static_cast<float>(i) / kSteps));
      world->RunFrame();
    }
    input.TouchEnd(0, start + pixels);
    world->RunFrames(30);
  }
  Vector2 FreeScreen() {
    return {static_cast<float>(world->engine().screen().width) * 0.5f,
            static_cast<float>(world->engine().screen().height) * 0.55f};
  }
  /// The thumb (finger 0) goes down on the steering wheel, then a second finger (finger 1) on
  /// the free screen; over a few frames the thumb moves by `thumb` and the second finger by
  /// `second`, then both lift and the view is left to settle.
  void WheelAndFreeScreen(Vector2 thumb, Vector2 second) {
    platform::ScriptedInputSource& input = world->input();
    const Vector2 wheel = platform::UiTestDriver::CenterOf(Widget("SteeringWheel"));
    const Vector2 free = FreeScreen();
    input.TouchBegin(0, wheel);
    world->RunFrame();
    input.TouchBegin(1, free);
    world->RunFrame();
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
      const float share = static_cast<float>(i) / kSteps;
      input.TouchMove(0, wheel + thumb * share);
      input.TouchMove(1, free + second * share);
      world->RunFrame();
    }
    input.TouchEnd(1, free + second);
    input.TouchEnd(0, wheel + thumb);
    world->RunFrames(30);
  }
  /// The same drag with the mouse: button down on the free screen, moved, released.
  void MouseDrag(Vector2 pixels) {
    platform::ScriptedInputSource& input = world->input();
    const Vector2 start = FreeScreen();
    input.PointerMove(start);  // a mouse comes to the spot before it presses there
    world->RunFrame();
    input.PointerDown(start);
    world->RunFrame();
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
      input.PointerMove(start + pixels * (static_cast<float>(i) / kSteps));
      world->RunFrame();
    }
    input.PointerUp(start + pixels);
    world->RunFrames(30);
  }
  /// Where a drag has left a rig: the orbit's yaw and pitch, the ring's angle round the car
  /// and its height (degrees, metres).
  Vector2 Pose(int rig) {
    if (rig == PlayCameras::kOrbit) return {level().cameraOrbit->Yaw(), level().cameraOrbit->Pitch()};
    return {ringRig().CameraTranslation(), ringRig().ReferenceHeight()};
  }
  /// How far a drag moved a rig from `before`, the angle taken the short way round.
  Vector2 Turned(int rig, Vector2 before) {
    const Vector2 now = Pose(rig);
    return {core::Mathf::DeltaAngle(before.x, now.x), now.y - before.y};
  }
};

constexpr int kOrbitRigs[] = {PlayCameras::kOrbit, PlayCameras::kRingOrbit};
int OtherOrbitRig(int rig) { return rig == PlayCameras::kOrbit ? PlayCameras::kRingOrbit : PlayCameras::kOrbit; }

// The camera button cycles the five rigs in their order, one camera on at a time, and the
// choice outlives the scene: the next level starts with the rig last chosen.
TEST_F(PlayCamerasFixture, TheCameraButtonCyclesFiveRigsAndTheChoicePersists) {
  Load();
  const std::vector<std::string> names{"FollowCamera", "OrbitCamera", "HighCamera", "CarCameraSystem",
                                       "RingOrbitCamera"};
  ASSERT_EQ(level().cameras.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(level().cameras[i]->name(), names[i]);
  EXPECT_EQ(level().RigCamera(PlayCameras::kCarSystem)->gameObject().name(), "CarSystemCamera");
  EXPECT_EQ(EnabledRig(), 0);
  for (int press = 1; press <= 6; ++press) {
    Click("CameraButton");
    const int expected = press % PlayCameras::kRigCount;
    EXPECT_EQ(level().CurrentCamera(), expected) << "press " << press;
    EXPECT_EQ(EnabledRig(), expected) << "press " << press;
    EXPECT_EQ(world->store().GetInt("currentCamera"), expected) << "press " << press;
  }
  Click("CameraButton");
  Click("CameraButton");
  ASSERT_EQ(level().CurrentCamera(), PlayCameras::kCarSystem);
  (void)world->engine().LoadSceneAsync(kPlayScene);
  world->RunFrames(3);
  EXPECT_EQ(level().CurrentCamera(), PlayCameras::kCarSystem);
  EXPECT_EQ(EnabledRig(), PlayCameras::kCarSystem);
}

// A saved choice from a game with more rigs, or a broken one, plays with the chase rig and
// writes that back; every rig in range is taken as saved.
TEST_F(PlayCamerasFixture, ASavedCameraBeyondTheRigsFallsBackToTheChaseRig) {
  for (const auto& [saved, played] :
       std::vector<std::pair<int, int>>{{5, 0}, {7, 0}, {-1, 0}, {1000000, 0}, {2, 2}, {4, 4}}) {
    Load(saved);
    EXPECT_EQ(level().CurrentCamera(), played) << "saved " << saved;
    EXPECT_EQ(EnabledRig(), played) << "saved " << saved;
    EXPECT_EQ(world->store().GetInt("currentCamera"), played) << "saved " << saved;
  }
}

// Most courses start the car facing away from where the scene left the cameras: the
// chase views are behind it from the first frame, not sweeping in over its roof.
TEST_F(PlayCamerasFixture, TheChaseViewsStartBehindACarThatFacesTheOtherWay) {
  constexpr int kLevelFacingBack = 10;  // Level 11 starts the car facing -z
  for (const int rig : {PlayCameras::kChase, PlayCameras::kCarSystem}) {
    Load(rig, kLevelFacingBack);
    const GameObject* car = level().Player();
    ASSERT_NE(car, nullptr);
    ASSERT_LT(car->transform().forward().z, -0.9f) << "the course no longer shows the sweep";
    for (int frame = 0; frame < 30; ++frame) {
      const Vector3 fromCar = level().RigCamera(rig)->transform().position() - car->transform().position();
      EXPECT_LT(Vector3::Dot(fromCar, car->transform().forward()), -5) << "rig " << rig << ", frame " << frame;
      world->RunFrame();
    }
  }
}

// The host sets the car rig up on the spawned car's own mounts, once, whichever rig is on
// screen: the rig is live in its second view and the camera rides on it.
TEST_F(PlayCamerasFixture, TheCarRigIsSetUpOnceOnTheSpawnedCarsMounts) {
  Load();
  CarCameraSystem& rig = carRig();
  GameObject* car = level().Player();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(rig.gameObject().GetComponent<CarCameraSystemHost>()->Hosting());
  EXPECT_TRUE(rig.m_Inisalized);
  EXPECT_TRUE(rig.m_IsActive);
  EXPECT_EQ(rig.AtPos(), 2);
  EXPECT_EQ(rig.m_Player.get(), &car->transform());
  EXPECT_EQ(rig.m_LookAtPos.get(), car->transform().Find("CameraLookAt"));
  EXPECT_FLOAT_EQ(rig.DistanceFromCar(), car->transform().Find("CameraPos2")->localPosition().z);
  EXPECT_EQ(rig.m_MainCamera.get(), level().RigCamera(PlayCameras::kCarSystem));
  EXPECT_EQ(rig.AffectedCamera()->transform().parent(), &rig.transform());
  world->RunFrames(30);
  EXPECT_EQ(rig.AtPos(), 2) << "set up once: a second InIt would have moved the view on";
  // Pulled in behind the car, where the far chase mount is.
  ChooseRig(PlayCameras::kCarSystem);
  world->AdvanceGameTime(2);
  const Vector3 mount = car->transform().Find("CameraPos2")->localPosition();
  const Vector3 behind = car->transform().position() + Vector3{0, mount.y, 0} + car->transform().forward() * mount.z;
  EXPECT_LT((rig.transform().position() - behind).magnitude(), 1.0f);
}

// A car built without the rig's mounts: one line names the car and the mount, the rig stays
// at rest, and play goes on.
TEST(CarRigHost, ACarWithoutMountsLeavesTheRigIdleWithOneLine) {
  core::LevelPrefabs levels;
  core::CarConfiguration cars;
  levels.Levels.push_back(platform::ObjectTemplate::Make(
      "Level", [](GameObject& root) { root.engine().CreateObject("SpawnPoint", &root.transform()); }));
  cars.Cars.push_back(platform::ObjectTemplate::Make("Bare Car", [](GameObject& root) {
    root.AddComponent<platform::Rigidbody>();
    root.engine().CreateObject("CameraPos1", &root.transform());
  }));
  platform::TestWorld world;
  CarCameraSystemHost* host = nullptr;
  CarCameraSystem* rig = nullptr;
  world.Build([&](platform::Engine& engine) {
    auto& level = engine.CreateObject("GameManager").AddComponent<GameManager>();
    level.levels = &levels;
    level.carlist = &cars;
    GameObject& rigObject = engine.CreateObject("CarCameraSystem");
    rigObject.AddComponent<platform::Rigidbody>().useGravity = false;
    engine.CreateObject("CarSystemCamera", &rigObject.transform()).AddComponent<platform::Camera>();
    rig = &rigObject.AddComponent<CarCameraSystem>();
    host = &rigObject.AddComponent<CarCameraSystemHost>();
    host->rig = rig;
    level.cameras = {&rigObject};
  });
  const Vector3 start = rig->transform().position();
  world.RunFrames(60);
  EXPECT_TRUE(host->Idle());
  EXPECT_FALSE(rig->m_Inisalized);
  EXPECT_EQ(world.CountLogged("[Camera] car 'Bare Car' has no camera mount 'CameraLookAt'; the car camera system "
                              "stays idle"),
            1);
  EXPECT_EQ(rig->transform().position(), start);
  EXPECT_TRUE(rig->AffectedCamera()->enabled());
}

// The view button and the look-back control show with the car rig alone, beside nothing
// else on screen; the view button steps through the views (the hood view puts the camera on
// the car's hood mount) and the look-back control looks back only while it is held.
TEST_F(PlayCamerasFixture, TheCarRigsControlsShowWithItAndDriveIt) {
  Load();
  for (int rig = 0; rig < PlayCameras::kRigCount; ++rig) {
    ChooseRig(rig);
    EXPECT_EQ(Shown("ViewButton"), rig == PlayCameras::kCarSystem) << "rig " << rig;
    EXPECT_EQ(Shown("LookBackButton"), rig == PlayCameras::kCarSystem) << "rig " << rig;
  }
  ChooseRig(PlayCameras::kCarSystem);
  CarCameraSystem& rig = carRig();
  platform::Transform* hood = level().Player()->transform().Find("CameraPos4");
  const std::vector<int> views{1, 4, 3, 2, 1};
  for (const int view : views) {
    Click("ViewButton");
    EXPECT_EQ(rig.AtPos(), view);
    EXPECT_EQ(rig.AffectedCamera()->transform().parent() == hood, view == 4) << "view " << view;
  }

  world->Hold(Widget("LookBackButton"));
  world->RunFrames(2);
  EXPECT_TRUE(rig.LookingBack());
  EXPECT_EQ(rig.m_LookAtPos.get(), &level().Player()->transform());
  world->AdvanceGameTime(1.5);
  // From the look point in front of the car, it looks back at the car.
  const Vector3 toCar = level().Player()->transform().position() - rig.transform().position();
  EXPECT_LT(Vector3::Dot(toCar, level().Player()->transform().forward()), 0) << "the rig moved ahead of the car";
  world->Release(Widget("LookBackButton"));
  world->RunFrames(2);
  EXPECT_FALSE(rig.LookingBack());
  EXPECT_EQ(rig.m_LookAtPos.get(), level().Player()->transform().Find("CameraLookAt"));
}

// The keys follow the controls: V and a held B work with the car rig on screen and do
// nothing while its controls are hidden.
TEST_F(PlayCamerasFixture, TheViewAndLookBackKeysActOnlyWhereTheirControlsAre) {
  Load();
  CarCameraSystem& rig = carRig();
  ASSERT_EQ(level().CurrentCamera(), PlayCameras::kChase);
  world->input().KeyDown(platform::Key::V);
  world->input().KeyDown(platform::Key::B);
  world->RunFrame();
  EXPECT_EQ(rig.AtPos(), 2) << "V works only where the view button is";
  EXPECT_FALSE(rig.LookingBack());
  world->input().KeyUp(platform::Key::V);
  world->input().KeyUp(platform::Key::B);
  world->RunFrame();

  ChooseRig(PlayCameras::kCarSystem);
  world->input().KeyDown(platform::Key::V);
  world->RunFrame();
  world->input().KeyUp(platform::Key::V);
  world->input().KeyDown(platform::Key::B);
  world->RunFrames(3);
  EXPECT_EQ(rig.AtPos(), 1);
  EXPECT_TRUE(rig.LookingBack()) << "B held looks back";
  world->input().KeyUp(platform::Key::B);
  world->RunFrame();
  EXPECT_FALSE(rig.LookingBack()) << "let go, it looks ahead again";
  // A held B whose control goes (another rig chosen) lets go as a finger would.
  world->input().KeyDown(platform::Key::B);
  world->RunFrame();
  ASSERT_TRUE(rig.LookingBack());
  Click("CameraButton");
  world->RunFrame();
  EXPECT_FALSE(rig.LookingBack());
}

/// A barrier put across the car's way, so the held gas pedal drives it in.
void PutBarrierAhead(platform::Engine& engine, const GameObject& car) {
  GameObject& wall = engine.CreateObject("TestWall");
  wall.SetTag("Barrier");
  wall.transform().SetPosition(car.transform().position() + car.transform().forward() * 4.5f + Vector3{0, 1, 0});
  wall.transform().SetRotation(car.transform().rotation());
  wall.AddComponent<platform::BoxCollider>().size = {6, 2, 0.5f};
}

// A barrier hit jolts the car rig while it is on screen: a shake runs and the field of view
// rises and comes back to where it was. With another rig on screen the car rig is left alone.
TEST_F(PlayCamerasFixture, ABarrierHitShakesTheCarRigAndBlastsItsViewWhileItIsOnScreen) {
  for (const int onScreen : {PlayCameras::kCarSystem, PlayCameras::kChase}) {
    Load(onScreen);
    CarCameraSystem& rig = carRig();
    platform::Camera& view = *level().RigCamera(PlayCameras::kCarSystem);
    const float base = view.fieldOfView;
    world->AdvanceGameTime(0.5);  // the car settles
    PutBarrierAhead(world->engine(), *level().Player());
    world->Hold(*level().forwardAccelObj);
    float widest = base;
    bool shook = false;
    for (int frame = 0; frame < 240 && level().currentHitIndex == 0; ++frame) world->RunFrame();
    ASSERT_EQ(level().currentHitIndex, 1) << "rig " << onScreen << ": the car reached the barrier";
    world->Release(*level().forwardAccelObj);
    for (int frame = 0; frame < 90; ++frame) {
      shook = shook || rig.m_Active;
      widest = std::max(widest, view.fieldOfView);
      world->RunFrame();
    }
    if (onScreen == PlayCameras::kCarSystem) {
      EXPECT_TRUE(shook);
      EXPECT_GT(widest, base + 5) << "the view widens on the hit";
    } else {
      EXPECT_FALSE(shook) << "a rig off screen is not shaken";
      EXPECT_EQ(widest, base);
    }
    EXPECT_FALSE(rig.m_Active) << "the shake is over after a second and a half";
    EXPECT_FALSE(rig.FOVBlastActive());
    EXPECT_FLOAT_EQ(view.fieldOfView, base) << "the view is back where it was";
  }
}

// The hood view rides on the car; when the car is removed at the end of a level the camera
// stays, where it was, on the rig.
TEST_F(PlayCamerasFixture, TheHoodCameraOutlivesTheCarAtTheEndOfTheLevel) {
  Load(PlayCameras::kCarSystem);
  Click("ViewButton");
  Click("ViewButton");
  CarCameraSystem& rig = carRig();
  ASSERT_EQ(rig.AtPos(), 4);
  platform::Camera* camera = rig.AffectedCamera();
  world->RunFrames(10);
  const Vector3 at = camera->transform().position();
  level().OnGameComplete();
  world->RunFrames(3);
  EXPECT_EQ(level().Player(), nullptr) << "the car is gone";
  ASSERT_NE(rig.AffectedCamera(), nullptr) << "its hood camera is not";
  EXPECT_EQ(camera->transform().parent(), &rig.transform());
  EXPECT_LT((camera->transform().position() - at).magnitude(), 0.05f);
  EXPECT_TRUE(camera->enabled());
}

// Only a drag that begins on the free screen turns the orbit rigs, and only the one on
// screen; a drag that begins on the gas pedal or the steering wheel turns neither.
TEST_F(PlayCamerasFixture, OnlyDragsThatBeginOnTheFreeScreenTurnTheOrbitRigs) {
  struct Start {
    const char* name;
    bool turns;
  };
  Load();
  const Vector2 freeScreen{static_cast<float>(world->engine().screen().width) * 0.5f,
                           static_cast<float>(world->engine().screen().height) * 0.55f};
  for (const int rig : {PlayCameras::kOrbit, PlayCameras::kRingOrbit}) {
    ChooseRig(rig);
    for (const Start& start : {Start{"GasPedal", false}, Start{"SteeringWheel", false}, Start{"free", true}}) {
      const Vector2 at =
          std::string(start.name) == "free" ? freeScreen : platform::UiTestDriver::CenterOf(Widget(start.name));
      OrbitCamera& orbit = *level().cameraOrbit;
      const float orbitYaw = orbit.transform().eulerAngles().y;
      const float ringAngle = ringRig().CameraTranslation();
      Drag(at, {240, 0});
      const bool orbitTurned = std::abs(orbit.transform().eulerAngles().y - orbitYaw) > 1;
      const bool ringTurned = std::abs(ringRig().CameraTranslation() - ringAngle) > 1;
      EXPECT_EQ(orbitTurned, start.turns && rig == PlayCameras::kOrbit) << "rig " << rig << ", from " << start.name;
      EXPECT_EQ(ringTurned, start.turns && rig == PlayCameras::kRingOrbit) << "rig " << rig << ", from " << start.name;
      EXPECT_FALSE(ringRig().canReadInput) << "every release closes the ring's input";
    }
  }
}

// With the left thumb steering and a finger of the other hand resting on the free screen,
// the wheel's movement turns neither orbit rig: the rigs follow the finger that went down on
// their rotate area, not the first finger on the screen.
TEST_F(PlayCamerasFixture, AThumbSteeringWhileASecondFingerRestsOnTheFreeScreenTurnsNeitherRig) {
  for (const int rig : kOrbitRigs) {
    SCOPED_TRACE(rig);
    Load();
    ChooseRig(rig);
    const Vector2 before = Pose(rig);
    const Vector2 beforeOther = Pose(OtherOrbitRig(rig));
    WheelAndFreeScreen({200, 40}, {0, 0});
    EXPECT_NEAR(Turned(rig, before).x, 0, 1e-3);
    EXPECT_NEAR(Turned(rig, before).y, 0, 1e-3);
    EXPECT_NEAR(Turned(OtherOrbitRig(rig), beforeOther).x, 0, 1e-3);
  }
}

// The second finger dragging on the free screen while the thumb works the wheel turns the rig
// on screen exactly as the same drag with one finger alone does; the thumb adds nothing and
// the rig off screen stays put.
TEST_F(PlayCamerasFixture, ASecondFingerOnTheFreeScreenTurnsTheRigOnScreenByItsOwnMovement) {
  const Vector2 drag{240, 30};
  for (const int rig : kOrbitRigs) {
    SCOPED_TRACE(rig);
    Load();
    ChooseRig(rig);
    Vector2 before = Pose(rig);
    Drag(FreeScreen(), drag);
    const Vector2 alone = Turned(rig, before);
    ASSERT_GT(std::abs(alone.x), 10) << "a long drag swings the rig well round";
    // The ring keeps the feel of the pointer axes: 0.3 of a degree round the car a pixel, as
    // the play scene tunes it.
    if (rig == PlayCameras::kRingOrbit) {
      EXPECT_NEAR(alone.x, 0.3f * drag.x, 1e-2);
    }

    Load();
    ChooseRig(rig);
    before = Pose(rig);
    const Vector2 beforeOther = Pose(OtherOrbitRig(rig));
    WheelAndFreeScreen({-200, -40}, drag);
    EXPECT_NEAR(Turned(rig, before).x, alone.x, 1e-3);
    EXPECT_NEAR(Turned(rig, before).y, alone.y, 1e-3);
    EXPECT_NEAR(Turned(OtherOrbitRig(rig), beforeOther).x, 0, 1e-3);
  }
}

// A mouse drag on the free screen turns the rig on screen as it always has: the ring by 0.3 of
// a degree a pixel, the orbit by what a finger's drag a tenth as long gives (the mouse reads the
// pointer axes, a tenth of a pixel each; a finger reads its pixels).
TEST_F(PlayCamerasFixture, AMouseDragOnTheFreeScreenStillTurnsTheRigOnScreen) {
  Load();
  ChooseRig(PlayCameras::kOrbit);
  Vector2 before = Pose(PlayCameras::kOrbit);
  Drag(FreeScreen(), {24, 0});
  const float fingerTurn = Turned(PlayCameras::kOrbit, before).x;
  ASSERT_GT(std::abs(fingerTurn), 1);

  Load();
  ChooseRig(PlayCameras::kOrbit);
  before = Pose(PlayCameras::kOrbit);
  MouseDrag({240, 0});
  EXPECT_NEAR(Turned(PlayCameras::kOrbit, before).x, fingerTurn, 1e-3);

  ChooseRig(PlayCameras::kRingOrbit);
  before = Pose(PlayCameras::kRingOrbit);
  MouseDrag({-90, 0});
  EXPECT_NEAR(Turned(PlayCameras::kRingOrbit, before).x, 0.3f * -90, 1e-2);
}

// A finger already resting on the free screen when the player switches to an orbit rig (with
// another finger on the camera button) does not turn it: the rig opens its input only on a
// press that lands while it is on screen.
TEST_F(PlayCamerasFixture, AFingerHeldWhileSwitchingToAnOrbitRigDoesNotTurnIt) {
  for (const int rig : kOrbitRigs) {
    SCOPED_TRACE(rig);
    Load();
    ChooseRig(rig - 1);
    platform::ScriptedInputSource& input = world->input();
    const Vector2 free = FreeScreen();
    input.TouchBegin(0, free);
    world->RunFrame();
    platform::UiTestDriver(world->engine()).Tap(1, Widget("CameraButton"));
    ASSERT_EQ(level().CurrentCamera(), rig);
    const Vector2 before = Pose(rig);
    for (int i = 1; i <= 6; ++i) {
      input.TouchMove(0, free + Vector2{40.0f * i, 0});
      world->RunFrame();
    }
    EXPECT_NEAR(Turned(rig, before).x, 0, 1e-3);
    input.TouchEnd(0, free + Vector2{240, 0});
    world->RunFrame();
  }
}

}  // namespace

namespace {

// The end-of-level check sees a barrier standing between the parked car and the camera, and
// nothing else: a wall put up on the line is named, a plain box there is not a barrier.
TEST(CameraSight, ABarrierOnTheLineFromTheCarToTheCameraIsFound) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  platform::TestWorld world(std::move(config));
  (void)world.engine().LoadSceneAsync(kPlayScene);
  world.RunFrames(3);
  world.AdvanceGameTime(2);  // the chase camera has come in behind the car
  GameManager& level = *GameManager::instance;
  const CameraSight clear = CameraSightCheck::Look(level, PlayCameras::kChase);
  EXPECT_EQ(clear.camera, PlayCameras::kChase);
  EXPECT_TRUE(clear.chaseView);
  ASSERT_FALSE(clear.blocked) << clear.blocker;
  EXPECT_GT(clear.cameraDistance, 3);

  const Vector3 car = level.Player()->transform().Find("CameraLookAt")->position();
  const Vector3 camera = level.RigCamera(PlayCameras::kChase)->transform().position();
  for (const char* tag : {"Untagged", "Barrier"}) {
    GameObject& wall = world.engine().CreateObject(std::string(tag) + "Wall");
    wall.SetTag(tag);
    wall.transform().SetPosition((car + camera) * 0.5f);
    wall.AddComponent<platform::BoxCollider>().size = {8, 8, 0.3f};
    world.RunPhysicsSteps(1);
    const CameraSight seen = CameraSightCheck::Look(level, PlayCameras::kChase);
    EXPECT_EQ(seen.blocked, std::string(tag) == "Barrier") << tag;
    if (seen.blocked) {
      EXPECT_EQ(seen.blocker, "BarrierWall");
    }
    world.engine().Destroy(wall);
    world.RunFrame();
  }
  EXPECT_FALSE(CameraSightCheck::Look(level, PlayCameras::kOrbit).chaseView);
  EXPECT_TRUE(CameraSightCheck::Look(level, PlayCameras::kCarSystem).chaseView) << "in its chase view";
}

}  // namespace

namespace {

// The car rig's hood view drawn off screen with the GL renderer, at the moment of level 26
// the docs show every rig at (frame 250 of the autopilot's drive), into the temporary
// folder as parking-camera-hood.png for a person to look at. The player reaches it as on
// the phone: the car rig chosen, the view button pressed twice (view 2, 1, then the hood).
TEST(PlayCamerasScreenshot, TheHoodViewIsDrawnAtTheDocsMoment) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "parking-camera-hood.png";
  std::filesystem::remove(file);
  DesktopRunOptions options;
  options.level = 25;
  options.frames = 250;
  options.screenshotFile = file;
  options.offscreen = true;
  options.vsync = false;
  options.frameRateCap = 0;
  options.store = std::make_unique<platform::MemoryKeyValueStore>();
  options.store->SetInt("currentCamera", PlayCameras::kCarSystem);
  options.inputSource = std::make_unique<platform::ScriptedInputSource>();
  options.playSceneExtras = [](platform::Engine& engine) {
    engine.CreateObject("Autopilot").AddComponent<Autopilot>();
  };
  long long frame = 0;
  int view = 0;
  options.afterFrame = [&frame, &view](platform::Engine& engine) {
    ++frame;
    // Presses are queued for the next frame: down, up, down, up, then the view is read.
    GameObject* button = engine.Find("ViewButton");
    if (button && button->activeInHierarchy() && frame >= 10 && frame < 14) {
      platform::UiTestDriver finger(engine);
      if (frame % 2 == 0) {
        finger.PointerDownOn(*button);
      } else {
        finger.PointerUpOn(*button);
      }
    }
    if (frame == 20) view = engine.FindObjectOfType<CarCameraSystem>()->AtPos();
    return true;
  };
  const int status = RunWindowed(std::move(options));
  if (status == 3) GTEST_SKIP() << "no window or OpenGL on this machine";
  ASSERT_EQ(status, 0);
  EXPECT_EQ(view, 4) << "two presses of the view button reach the hood view";
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace

namespace {

// A scripted run asked for a rig plays the level with it on screen, as if the player had
// chosen it, and the autopilot's drive does not depend on which one it is.
TEST(ScriptedCamera, AnAutopilotRunPlaysWithTheRigAskedFor) {
  double seconds = -1;
  for (int rig = 0; rig < PlayCameras::kRigCount; ++rig) {
    AutopilotRunOptions options;
    options.camera = rig;
    options.sight = std::make_shared<CameraSight>();
    std::shared_ptr<CameraSight> sight = options.sight;
    const AutopilotResult result = PlayLevelWithAutopilot(0, std::move(options));
    ASSERT_TRUE(result.completed) << "rig " << rig << ": " << result.failure;
    EXPECT_EQ(sight->camera, rig) << "the rig on screen as the car was parked";
    EXPECT_TRUE(PassesValidation(result, *sight)) << "rig " << rig;
    if (seconds < 0) seconds = result.gameSeconds;
    EXPECT_DOUBLE_EQ(result.gameSeconds, seconds) << "rig " << rig << " changed the drive";
  }
}

}  // namespace
