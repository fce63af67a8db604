#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cameras/ThirdPersonCamera.h"
#include "core/Quaternion.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFactory.h"

namespace {

using core::Vector2;
using core::Vector3;
using platform::GameObject;

constexpr int kWallLayer = 8;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// A car at the origin (a rigid body when asked) with a look-at point above it, the ring
/// camera, and a screen whose rotate area opens the camera's input; a pedal on top of it
/// does not.
struct RingRig {
  platform::TestWorld world;
  GameObject* car = nullptr;
  GameObject* aim = nullptr;
  GameObject* rotateArea = nullptr;
  GameObject* pedal = nullptr;
  ThirdPersonCamera* camera = nullptr;
  platform::Rigidbody* body = nullptr;

  template <class Configure>
  void Make(bool withBody, Configure configure) {
    world.Build([&](platform::Engine& engine) {
      car = &engine.CreateObject("Car");
      if (withBody) {
        body = &car->AddComponent<platform::Rigidbody>();
        body->useGravity = false;
      }
      aim = &engine.CreateObject("CameraLookAt", &car->transform());
      aim->transform().SetLocalPosition({0, 0.5f, 0});

      GameObject& rig = engine.CreateObject("RingCamera");
      camera = &rig.AddComponent<ThirdPersonCamera>();
      camera->SetFollow(car);
      camera->SetLookAt(aim);
      // Plain numbers for the drags: a pixel up raises the height by 0.1, a pixel right
      // turns the orbit by one degree.
      camera->SetVerticalSensitivity(1);
      camera->SetInvertY(false);
      configure(*camera);

      platform::UiFactory ui(engine);
      GameObject& canvas = ui.Canvas("Controls", 0);
      rotateArea = &ui.Fill(canvas, "CameraRotateArea");
      rotateArea->AddComponent<platform::Image>().color = platform::Color::clear();
      auto& events = rotateArea->AddComponent<platform::PointerEvents>();
      events.onPointerDown.AddListener([this] { camera->OnpointerDown(); });
      events.onPointerUp.AddListener([this] { camera->OnpointerUp(); });
      pedal = &ui.Widget(canvas, "GasPedal", {1, 0}, {-150, 150}, {200, 200});
      pedal->AddComponent<platform::Image>();
      pedal->AddComponent<platform::PointerEvents>();
    });
  }

  /// A finger goes down on `widget`, moves by `pixels` in the next frame and lifts in the one
  /// after, as a player's swipe.
  void Drag(const GameObject& widget, Vector2 pixels) {
    const Vector2 start = platform::UiTestDriver::CenterOf(widget);
    world.input().TouchBegin(0, start);
    world.RunFrame();
    world.input().TouchMove(0, start + pixels);
    world.RunFrame();
    world.input().TouchEnd(0, start + pixels);
    world.RunFrame();
  }

  Vector3 CameraPosition() const { return camera->transform().position(); }
};

struct RingCase {
  std::string name;
  OrbitRing bottom;
  OrbitRing middle;
  OrbitRing top;
  float dragUp;  ///< pixels; 0: no finger at all
  float height;
  float radius;
};

TEST(RingCamera, HeightSettlesOnTheRingsAndTheRadiusEasesBetweenThem) {
  const std::vector<RingCase> cases = {
      // Past the outer rings the height is pulled back onto them in the same frame.
      {"above the top ring", {1, -1}, {5, 3}, {2, 6}, 50, 6, 2},
      {"below the bottom ring", {1, -1}, {5, 3}, {2, 6}, -50, -1, 1},
      // Half way up a band (t = 0.5): squared from the wider lower ring, rooted from a narrower one.
      {"wider lower ring", {5, 3}, {2, 6}, {1, 9}, -15, 4.5f, 4.25f},
      {"narrower lower ring", {2, 3}, {5, 6}, {1, 9}, -15, 4.5f, 2 + 3 * std::sqrt(0.5f)},
      // The default top ring (1.4) lies below the middle one (3): the start height 3 lands on it.
      {"default rings, first frame", {1, -1}, {5, 3}, {2, 1.4f}, 0, 1.4f, 2},
  };
  for (const RingCase& c : cases) {
    RingRig rig;
    rig.Make(false, [&](ThirdPersonCamera& camera) {
      camera.SetOrbitRing(OrbitPosition::Bottom, c.bottom);
      camera.SetOrbitRing(OrbitPosition::Middle, c.middle);
      camera.SetOrbitRing(OrbitPosition::Top, c.top);
    });
    if (c.dragUp != 0) {
      rig.Drag(*rig.rotateArea, {0, c.dragUp});
    } else {
      rig.world.RunFrame();
    }
    EXPECT_NEAR(rig.camera->ReferenceHeight(), c.height, 1e-4f) << c.name;
    EXPECT_NEAR(rig.camera->CameraRing().radius, c.radius, 1e-4f) << c.name;
    EXPECT_NEAR(rig.camera->ReferenceDistance(), c.radius, 1e-4f) << c.name << ": no body, no zoom";
    // At orbit angle 0 the camera sits on the car's +x side, at the ring's height.
    ExpectNear(rig.CameraPosition(), {c.radius, c.height, 0}, c.name);
  }
}

struct AngleCase {
  std::string name;
  std::vector<float> drags;  ///< pixels to the right, one swipe each
  bool lockAfterFirst;
  float angle;
};

TEST(RingCamera, OrbitAngleWrapsOnceAndOnlyFollowsDragsOnTheRotateArea) {
  const std::vector<AngleCase> cases = {
      {"0 - 1", {-1}, false, 359},
      {"359 + 3", {-1, 3}, false, 2},
      {"exactly 360 stays", {360}, false, 360},
      {"a quarter turn", {90}, false, 90},
      // The held angle is the default fixed one, 0, taken as it is.
      {"locked", {30, 40}, true, 0},
  };
  for (const AngleCase& c : cases) {
    RingRig rig;
    rig.Make(false, [](ThirdPersonCamera&) {});
    for (std::size_t i = 0; i < c.drags.size(); ++i) {
      if (i == 1 && c.lockAfterFirst) rig.camera->SetLockTranslation(true);
      rig.Drag(*rig.rotateArea, {c.drags[i], 0});
    }
    EXPECT_NEAR(rig.camera->CameraTranslation(), c.angle, 1e-4f) << c.name;
    // The camera has gone round the car by that angle on the default top ring (radius 2, height 1.4).
    const Vector3 expected = core::Quaternion::AngleAxis(c.angle, Vector3::up()) * Vector3{2, 1.4f, 0};
    ExpectNear(rig.CameraPosition(), expected, c.name);
  }

  RingRig rig;
  rig.Make(false, [](ThirdPersonCamera&) {});
  rig.Drag(*rig.pedal, {120, 80});
  EXPECT_EQ(rig.camera->CameraTranslation(), 0) << "a drag that began on the pedal turns nothing";
  EXPECT_NEAR(rig.camera->ReferenceHeight(), 1.4f, 1e-5f);
  EXPECT_FALSE(rig.camera->canReadInput);
}

TEST(RingCamera, HeightLockHoldsOnlyWhileAFingerIsOnTheArea) {
  RingRig rig;
  rig.Make(false, [](ThirdPersonCamera& camera) { camera.SetLockHeight(true); });
  rig.world.RunFrames(3);
  EXPECT_NEAR(rig.camera->ReferenceHeight(), 1.4f, 1e-5f) << "no finger: the lock waits, the top ring holds";

  rig.world.Hold(*rig.rotateArea);
  EXPECT_NEAR(rig.camera->ReferenceHeight(), 0.5f, 1e-5f) << "the fixed height, from the frame of the press";
  rig.world.Release(*rig.rotateArea);
  rig.world.RunFrames(3);
  EXPECT_NEAR(rig.camera->ReferenceHeight(), 0.5f, 1e-5f) << "between the rings the height stays where it was left";
}

TEST(RingCamera, StoppedClockFreezesTheCamera) {
  RingRig rig;
  rig.Make(false, [](ThirdPersonCamera&) {});
  rig.world.RunFrames(2);
  const Vector3 before = rig.CameraPosition();

  rig.world.time().SetTimeScale(0);
  rig.car->transform().SetPosition({5, 0, 0});
  rig.Drag(*rig.rotateArea, {45, 20});
  EXPECT_EQ(rig.CameraPosition(), before);
  EXPECT_EQ(rig.camera->CameraTranslation(), 0) << "no input is read either";

  rig.world.time().SetTimeScale(1);
  rig.world.RunFrame();
  ExpectNear(rig.CameraPosition(), {7, 1.4f, 0}, "running again, it catches up with the car");
}

struct UpCase {
  std::string name;
  bool useTargetNormal;
  Vector3 position;
};

TEST(RingCamera, OrbitAxisIsTheCarsOwnUpWhenAsked) {
  // The car lies on its side: its up is world -x, parallel to the axis the basis is built
  // from, so the orbit shrinks to a point on that axis at the ring's height.
  const std::vector<UpCase> cases = {
      {"the car's up", true, {-1.4f, 0, 0}},
      {"world up", false, {2, 1.4f, 0}},
  };
  for (const UpCase& c : cases) {
    RingRig rig;
    rig.Make(false, [&](ThirdPersonCamera& camera) { camera.SetUseTargetNormal(c.useTargetNormal); });
    rig.car->transform().SetRotation(core::Quaternion::Euler(0, 0, 90));
    rig.world.RunFrame();
    ExpectNear(rig.CameraPosition(), c.position, c.name);
  }
}

struct AimCase {
  std::string name;
  float horizontalTilt;
  float verticalTilt;
  float horizontalOffset;
  float verticalOffset;
  float turnFromAim;  ///< degrees between the view and the line to the look-at point
  Vector3 shift;      ///< of the camera from its ring position, along its own right and up
};

TEST(RingCamera, AimsAtTheLookAtPointThenTiltsAndShiftsTheView) {
  const std::vector<AimCase> cases = {
      {"straight at it", 0, 0, 0, 0, 0, {0, 0, 0}},
      {"turned sideways", 10, 0, 0, 0, 10, {0, 0, 0}},
      {"tilted", 0, 10, 0, 0, 10, {0, 0, 0}},
      // Offsets move the camera without turning it: the view passes beside the point.
      {"shifted right and up", 0, 0, 1, 0.5f, 0, {1, 0.5f, 0}},
  };
  for (const AimCase& c : cases) {
    RingRig rig;
    rig.Make(false, [&](ThirdPersonCamera& camera) {
      camera.SetHorizontalTilt(c.horizontalTilt);
      camera.SetVerticalTilt(c.verticalTilt);
      camera.SetHorizontalOffset(c.horizontalOffset);
      camera.SetVerticalOffset(c.verticalOffset);
    });
    rig.world.RunFrame();
    const platform::Transform& view = rig.camera->transform();
    const Vector3 ring{2, 1.4f, 0};
    const Vector3 toAim = (rig.aim->transform().position() - ring).normalized();
    EXPECT_NEAR(Vector3::Angle(view.forward(), toAim), c.turnFromAim, 1e-2f) << c.name;
    ExpectNear(view.position(), ring + view.right() * c.shift.x + view.up() * c.shift.y, c.name);
    EXPECT_GT(view.up().y, 0) << c.name << ": the view stays upright";
  }
}

struct ClipCase {
  std::string name;
  std::uint32_t mask;
  bool trigger;
  float clippingOffset;
  float height;
  float distance;
};

TEST(RingCamera, WallBetweenCarAndCameraPullsItInAlongTheLineOfSight) {
  // Ring height 2, radius 5 (border 5.39, so the ray is the clip distance, 5), and a zoom
  // that shortens the distance to 4: the wall stands 3 along the line to the camera.
  ZoomOutOnMotionEffect shorter;
  shorter.startSpeed = -1;
  shorter.startDistanceRatio = -0.2f;
  shorter.capDistanceRatio = -0.2f;
  const float wallX = 3 * 4 / std::sqrt(20.0f);
  const std::uint32_t wall = platform::Layers::Mask(kWallLayer);
  const std::vector<ClipCase> cases = {
      {"wall on a clipping layer: k = 2.5", wall, false, 0.5f, 1, 2},
      {"no clipping layers", 0, false, 0.5f, 2, 4},
      {"clipping layers without the wall's", platform::Layers::Mask(kWallLayer + 1), false, 0.5f, 2, 4},
      {"a trigger never blocks", wall, true, 0.5f, 2, 4},
      {"no offset", wall, false, 0, 1.2f, 2.4f},
      // Nearer than the offset: the camera stops at the car, not through it.
      {"wall nearer than the offset", wall, false, 4, 0, 0},
  };
  for (const ClipCase& c : cases) {
    RingRig rig;
    rig.Make(true, [&](ThirdPersonCamera& camera) {
      camera.SetOrbitRing(OrbitPosition::Top, {5, 2});
      camera.SetZoomOutOnMotion(shorter);
      camera.SetAvoidClippingLayerMask(c.mask);
      camera.SetClippingOffset(c.clippingOffset);
    });
    GameObject& block = rig.world.engine().CreateObject("Wall");
    block.SetLayer(kWallLayer);
    block.transform().SetPosition({wallX + 0.05f, 0, 0});
    auto& box = block.AddComponent<platform::BoxCollider>();
    box.size = {0.1f, 20, 20};
    box.isTrigger = c.trigger;

    rig.world.RunFrames(4);  // steady: each frame's ray runs along the last frame's line
    EXPECT_NEAR(rig.camera->NoClippingHeight(), c.height, 1e-4f) << c.name;
    EXPECT_NEAR(rig.camera->NoClippingDistance(), c.distance, 1e-4f) << c.name;
    ExpectNear(rig.CameraPosition(), {c.distance, c.height, 0}, c.name);
  }
}

struct ZoomCameraCase {
  std::string name;
  bool withBody;
  bool zoomEnabled;
  float distance;
};

TEST(RingCamera, SpeedOfTheCarsBodyPullsTheCameraBack) {
  const std::vector<ZoomCameraCase> cases = {
      {"body at 12.5 m/s", true, true, 2 * 1.15f},
      {"zoom switched off", true, false, 2},
      {"no rigid body", false, true, 2},
  };
  for (const ZoomCameraCase& c : cases) {
    RingRig rig;
    rig.Make(c.withBody, [&](ThirdPersonCamera& camera) {
      ZoomOutOnMotionEffect zoom;
      zoom.enabled = c.zoomEnabled;
      camera.SetZoomOutOnMotion(zoom);
      MotionShakeEffect still;
      still.enabled = false;
      camera.SetMotionShake(still);
    });
    if (rig.body) rig.body->SetVelocity({0, 0, 12.5f});
    rig.world.RunFrames(3);
    EXPECT_NEAR(rig.camera->ReferenceDistance(), c.distance, 1e-4f) << c.name;
    ExpectNear(rig.CameraPosition() - rig.car->transform().position(), {c.distance, 1.4f, 0}, c.name);
  }
}

TEST(RingCamera, ShakeReachesTheCameraAfterItIsPlacedAndNeverAddsUp) {
  for (const bool shaking : {true, false}) {
    RingRig rig;
    rig.Make(true, [&](ThirdPersonCamera& camera) {
      ZoomOutOnMotionEffect noZoom;
      noZoom.enabled = false;
      camera.SetZoomOutOnMotion(noZoom);
      MotionShakeEffect shake;
      shake.enabled = shaking;
      camera.SetMotionShake(shake);
    });
    rig.body->SetVelocity({0, 0, 12.5f});
    const MotionShakeEffect reference;
    float largest = 0;
    for (int frame = 0; frame < 30; ++frame) {
      rig.world.RunFrame();
      const platform::Transform& view = rig.camera->transform();
      const Vector3 ring = rig.car->transform().position() + Vector3{2, 1.4f, 0};
      const Vector3 s = shaking ? reference.DisplacementAt(12.5f, rig.world.time().time()) : Vector3::zero();
      // Along the camera's own axes, from the ring position this frame: last frame's sway is gone.
      ExpectNear(view.position(), ring + view.right() * s.x + view.up() * s.y, "frame " + std::to_string(frame));
      largest = std::fmax(largest, (view.position() - ring).magnitude());
    }
    if (shaking) {
      EXPECT_GT(largest, 0.03f) << "at 12.5 m/s the sway is visible";
    } else {
      EXPECT_LT(largest, 1e-4f) << "switched off, the camera stays on its ring";
    }
  }
}

TEST(RingCamera, MissingTargetWarnsOncePerSpellAndLeavesTheCameraAlone) {
  RingRig rig;
  rig.Make(false, [](ThirdPersonCamera& camera) { camera.SetFollow(nullptr); });
  rig.camera->transform().SetPosition({1, 2, 3});
  rig.world.RunFrames(30);
  EXPECT_EQ(rig.world.CountLogged("Third Person Camera - No Target Set"), 1);
  EXPECT_EQ(rig.CameraPosition(), (Vector3{1, 2, 3}));

  rig.camera->SetFollow(rig.car);
  rig.world.RunFrames(5);
  ExpectNear(rig.CameraPosition(), {2, 1.4f, 0}, "with a target again it orbits");
  EXPECT_EQ(rig.world.CountLogged("Third Person Camera - No Target Set"), 1);

  // The car goes, as after a win: one more line, and the camera stays where it was.
  rig.world.engine().Destroy(*rig.car);
  rig.world.RunFrames(30);
  EXPECT_EQ(rig.world.CountLogged("Third Person Camera - No Target Set"), 2);
  ExpectNear(rig.CameraPosition(), {2, 1.4f, 0}, "left where it was");
}

}  // namespace
