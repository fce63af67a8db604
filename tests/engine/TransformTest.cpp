/*
 * Checks how transforms in a hierarchy work together: a child's world pose follows from its
 * parent's, changing parents keeps the world pose while the local one is worked out anew, and
 * children keep an order that can be changed. Objects are created in a TestWorld and compared
 * through their world and local values.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"

using core::Quaternion;
using core::Vector3;
using platform::GameObject;

namespace {

// The tolerance absorbs the rounding of float rotations. GoogleTest reports a failure at the line
// in here, not at the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transforms, ChildPoseComposesWithItsParent) {
  platform::TestWorld world;
  GameObject& car = world.engine().CreateObject("car");
  car.transform().SetPosition({10, 0, 5});
  car.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject& wheel = world.engine().CreateObject("wheel", &car.transform());
  // The yaw turns the local (0, 0, 2) into (2, 0, 0), and adding the car's (10, 0, 5) gives the
  // (12, 0, 5) expected below.
  wheel.transform().SetLocalPosition({0, 0, 2});  // two metres ahead of the car
  // Turned 90 degrees to the right, the car's forward is world +x.
  ExpectNear(wheel.transform().position(), {12, 0, 5});
  ExpectNear(car.transform().forward(), {1, 0, 0});
  // The way back: taking off the car's position and undoing its turn must give the local offset
  // again.
  ExpectNear(car.transform().InverseTransformPoint(wheel.transform().position()), {0, 0, 2});
  EXPECT_NEAR(wheel.transform().eulerAngles().y, 90, 1e-3f);
}

TEST(Transforms, ReparentingKeepsTheWorldPose) {
  platform::TestWorld world;
  GameObject& rig = world.engine().CreateObject("rig");
  rig.transform().SetPosition({1, 2, 3});
  rig.transform().SetRotation(Quaternion::Euler(10, 20, 30));
  GameObject& camera = world.engine().CreateObject("camera");
  camera.transform().SetPosition({-4, 5, 6});
  camera.transform().SetRotation(Quaternion::Euler(0, -45, 0));
  // Saved before the parent changes. The rig is both moved and turned on all three axes, so a
  // local pose carried over unchanged would be caught.
  const Vector3 before = camera.transform().position();
  const Quaternion rotationBefore = camera.transform().rotation();

  camera.transform().SetParent(&rig.transform());
  ExpectNear(camera.transform().position(), before);
  EXPECT_TRUE(Quaternion::Approximately(camera.transform().rotation(), rotationBefore));
  EXPECT_EQ(rig.transform().GetChild(0), &camera.transform());

  // Only the detaching is checked after this call, not where the camera ends up.
  camera.transform().SetParent(nullptr, false);
  EXPECT_EQ(rig.transform().childCount(), 0);
}

TEST(Transforms, ChildrenKeepTheirOrderAndCyclesAreRefused) {
  platform::TestWorld world;
  GameObject& level = world.engine().CreateObject("level");
  GameObject& spawn = world.engine().CreateObject("spawn", &level.transform());
  GameObject& spot = world.engine().CreateObject("spot", &level.transform());
  EXPECT_EQ(level.transform().GetChild(0), &spawn.transform()) << "the spawn point stays the first child";
  EXPECT_EQ(level.transform().Find("spot"), &spot.transform());
  // Moves spot ahead of spawn, so index 0 now finds it although it was created second.
  spot.transform().SetSiblingIndex(0);
  EXPECT_EQ(level.transform().GetChild(0), &spot.transform());

  // Spot is already a child of level, so this would close a loop. The call is refused by leaving
  // level at the top and writing one log line, whose exact text is matched below.
  level.transform().SetParent(&spot.transform());
  EXPECT_EQ(level.transform().parent(), nullptr) << "an object cannot go under its own child";
  EXPECT_TRUE(world.CountLogged("[Scene] cannot parent 'level' under itself or its own child 'spot'") == 1);
}

}  // namespace
