/*
 * Runs physics in whole steps of 0.02 s and checks what game code can see of it: poses,
 * velocities, contact callbacks and query hits. The fixture gives each test its own world and
 * helpers that place boxes with or without a body; tests add components that log contacts or push,
 * advance with Steps, then compare. Objects made earlier in a test stay in its world, so tests
 * with several cases set them well apart or use a new world for each case. The last tests run one
 * scene twice for identical results and change the world from inside callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshShapes.h"
#include "platform/testing/TestWorld.h"

using core::Quaternion;
using core::Vector3;
using platform::BoxCollider;
using platform::Collider;
using platform::Collision;
using platform::ForceMode;
using platform::GameObject;
using platform::PhysicsWorld;
using platform::RaycastHit;
using platform::RaycastQuery;
using platform::Rigidbody;
using platform::TestWorld;

namespace {

/// Notes every beginning of contact as "collision:<other object>" or "trigger:<other
/// collider's object>", with the step it came in.
class ContactLog : public platform::Component {
 public:
  // entries and steps grow together, so steps[i] is the step in which entries[i] came. collisions
  // gets nothing for a trigger, so its indices agree with the other two only while the object has
  // had no trigger events.
  std::vector<std::string> entries;
  std::vector<long long> steps;
  std::vector<Collision> collisions;

 protected:
  void OnCollisionEnter(const Collision& collision) override {
    Note("collision:" + collision.gameObject()->name());
    collisions.push_back(collision);
  }
  // Names the collider's own object, whereas a collision names the object of the body if there is
  // one. For a bumper under a car that means "trigger:bumper" here but "collision:car" above.
  void OnTriggerEnter(Collider& other) override { Note("trigger:" + other.gameObject().name()); }

 private:
  void Note(std::string entry) {
    entries.push_back(std::move(entry));
    steps.push_back(engine().time().fixedStepCount());
  }
};

/// Pushes its object's body with a force in every physics step, as a driver would.
class Pusher : public platform::Component {
 public:
  Vector3 force;

 protected:
  // The push is repeated in each step because a force lasts for one step. The object must carry a
  // Rigidbody itself by the time the first step runs, since the lookup result is followed
  // directly.
  void FixedUpdate() override { gameObject().GetComponent<Rigidbody>()->AddForce(force); }
};

using Entries = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
 protected:
  TestWorld world;

  platform::Engine& engine() { return world.engine(); }
  PhysicsWorld& physics() { return engine().physics(); }

  GameObject& StaticBox(const std::string& name, Vector3 position, Vector3 size) {
    GameObject& object = engine().CreateObject(name);
    object.transform().SetPosition(position);
    // The size is written after the collider has been added, so it is an edit to a live collider.
    // Rays cast before the next step are expected to meet the new size already; the shape test
    // below depends on that.
    object.AddComponent<BoxCollider>().size = size;
    return object;
  }
  GameObject& Floor() { return StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40}); }
  GameObject& BodyBox(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, float mass = 1) {
    GameObject& object = StaticBox(name, position, size);
    // Added after the collider, so the body has to pick up a collider that is already on its
    // object.
    object.AddComponent<Rigidbody>().SetMass(mass);
    return object;
  }
  static Rigidbody& BodyOf(GameObject& object) { return *object.GetComponent<Rigidbody>(); }
  // A failed assertion leaves this helper but not the calling test, which goes on to its own
  // checks.
  void Steps(int count) { ASSERT_TRUE(world.RunPhysicsSteps(count)); }
  int Count(const ContactLog& log, const std::string& entry) {
    return static_cast<int>(std::count(log.entries.begin(), log.entries.end(), entry));
  }
};

// Angle between the object's up axis and the world's, from 0 for upright to 180 for upside down.
// Turning about the vertical does not count as tilt.
float TiltDegrees(const GameObject& object) { return Vector3::Angle(object.transform().up(), Vector3::up()); }

// ---------------------------------------------------------------------------------------
// Bodies

TEST_F(PhysicsTest, BoxFallsOntoTheFloorRestsFallsAsleepAndWakesWhenPushed) {
  Floor();
  GameObject& box = BodyBox("box", {0, 3, 0});
  Rigidbody& body = BodyOf(box);
  body.interpolation = platform::RigidbodyInterpolation::Interpolate;

  // Ten steps give the box some speed while it is still in the air, so the two poses taken around
  // the next step clearly differ.
  Steps(10);
  const Vector3 before = box.transform().position();
  Steps(1);
  const Vector3 after = box.transform().position();
  EXPECT_LT(after.y, before.y) << "it falls";
  // Drawing in between two steps goes from the older pose to the newer one.
  EXPECT_EQ(body.interpolatedPosition(0), before);
  EXPECT_EQ(body.interpolatedPosition(1), after);
  EXPECT_NEAR(body.interpolatedPosition(0.5f).y, (before.y + after.y) / 2, 1e-5f);

  // Six seconds cover the fall, the settling and the time the body must lie still before it is put
  // to sleep.
  Steps(300);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f) << "resting on the floor, not in it";
  EXPECT_LT(TiltDegrees(box), 0.5f);
  EXPECT_LT(body.velocity().magnitude(), 0.01f);
  EXPECT_TRUE(body.IsSleeping()) << "a body at rest costs nothing";

  // Game code pushing a sleeping body wakes it at once.
  body.AddForce({0, 0, 5}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_FALSE(body.IsSleeping());
  // One step at 5 m/s covers 0.1 m; asking for half of that leaves room for friction.
  EXPECT_GT(box.transform().position().z, 0.05f);
}

// Bullet's contact pools are sized for a course; a scene with more touching pairs than
// that still collides (each extra contact is allocated on its own), so nothing falls through.
TEST_F(PhysicsTest, MoreTouchingPairsThanThePoolsHoldStillCollide) {
  Floor();
  constexpr int kSide = 24;  // 576 boxes, each touching the floor
  std::vector<GameObject*> boxes;
  for (int x = 0; x < kSide; ++x) {
    for (int z = 0; z < kSide; ++z) {
      // Boxes 1 m wide set 1.5 m apart leave gaps of 0.5 m, so they touch the floor but not each
      // other. Their centres run from -18 to 16.5, which keeps the whole grid on the 40 m floor,
      // and they start 0.1 m above their resting height.
      const Vector3 at{1.5f * static_cast<float>(x - kSide / 2), 0.6f, 1.5f * static_cast<float>(z - kSide / 2)};
      boxes.push_back(&BodyBox("box", at));
    }
  }
  Steps(60);
  for (const GameObject* box : boxes) {
    ASSERT_NEAR(box->transform().position().y, 0.5f, 0.02f) << "resting on the floor, not in it";
  }
}

TEST_F(PhysicsTest, ForceModesGiveTheirVelocitiesForAKnownMassAndStep) {
  // 2 kg, 1 m cube (inertia 2/12 * (1 + 1) = 1/3 kg m²), no gravity, no drag, 0.02 s steps.
  // Each case adds its amount twice before a step: continuous modes add up for the step,
  // instant ones act at once.
  struct Case {
    const char* name;
    bool torque;
    ForceMode mode;
    float rightAway;     // speed along x (m/s) or spin about x (radians/s) before the step
    float afterOneStep;  // after it
  };
  // Two pushes of 5 make 10. As a force on 2 kg for 0.02 s that gives 10 / 2 * 0.02 = 0.1 m/s; as
  // a torque, dividing by the inertia of 1/3 means multiplying by 3, so 10 * 3 * 0.02 = 0.6
  // radians/s. Impulses leave out the time, and the acceleration and velocity modes leave out mass
  // or inertia.
  const Case cases[] = {
      {"force", false, ForceMode::Force, 0, 10 / 2.0f * 0.02f},
      {"acceleration", false, ForceMode::Acceleration, 0, 10 * 0.02f},
      {"impulse", false, ForceMode::Impulse, 10 / 2.0f, 10 / 2.0f},
      {"velocity change", false, ForceMode::VelocityChange, 10, 10},
      {"torque", true, ForceMode::Force, 0, 10 * 3.0f * 0.02f},
      {"angular acceleration", true, ForceMode::Acceleration, 0, 10 * 0.02f},
      {"angular impulse", true, ForceMode::Impulse, 10 * 3.0f, 10 * 3.0f},
      {"spin change", true, ForceMode::VelocityChange, 10, 10},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Moving 10 m along x for each case keeps the cube clear of the earlier ones, which are still
    // in the world.
    GameObject& object = BodyBox(c.name, {x += 10, 0, 0}, {1, 1, 1}, 2);
    Rigidbody& body = BodyOf(object);
    body.useGravity = false;
    body.angularDrag = 0;
    // Adding twice tells a sum from an overwrite: a mode that kept just the last push would read
    // half the expected value.
    for (int i = 0; i < 2; ++i) {
      if (c.torque) {
        body.AddTorque({5, 0, 0}, c.mode);
      } else {
        body.AddForce({5, 0, 0}, c.mode);
      }
    }
    auto reading = [&] { return c.torque ? body.angularVelocity().x : body.velocity().x; };
    EXPECT_NEAR(reading(), c.rightAway, 1e-4f);
    Steps(1);
    EXPECT_NEAR(reading(), c.afterOneStep, 1e-4f);
    // No push is added before this second step. A force that was not cleared would act again and
    // take the first case from 0.1 to 0.2 m/s.
    Steps(1);
    EXPECT_NEAR(reading(), c.afterOneStep, 1e-4f) << "a force lasts one step";
  }
}

TEST_F(PhysicsTest, ShiftedCentreOfMassIsWhatTheBodyTurnsAbout) {
  GameObject& object = BodyBox("bar", {0, 5, 0}, {2, 1, 1});
  Rigidbody& body = BodyOf(object);
  body.useGravity = false;
  body.angularDrag = 0;
  // Puts the centre of mass at the middle of the bar's right end face, 1 m from the object's
  // origin.
  body.SetCenterOfMass({1, 0, 0});
  // The object stays at its own origin; only the simulation's centre moves.
  EXPECT_EQ(object.transform().position(), (Vector3{0, 5, 0}));
  EXPECT_TRUE(Vector3::Approximately(body.position(), {0, 5, 0}));
  EXPECT_TRUE(Vector3::Approximately(body.worldCenterOfMass(), {1, 5, 0}));

  body.SetAngularVelocity({0, 1, 0});
  EXPECT_TRUE(Vector3::Approximately(body.GetPointVelocity({1, 5, 0}), {0, 0, 0}));
  // The origin lies at (-1, 0, 0) from the centre, and (0, 1, 0) x (-1, 0, 0) = (0, 0, 1). The
  // centre itself, checked just above, has no offset and so no velocity.
  EXPECT_TRUE(Vector3::Approximately(body.GetPointVelocity({0, 5, 0}), {0, 0, 1}, 1e-4f)) << "w x (origin - centre)";

  Steps(40);  // 0.8 s at 1 radian/s
  EXPECT_TRUE(Vector3::Approximately(body.worldCenterOfMass(), {1, 5, 0}, 1e-3f)) << "the centre stays put";
  const Vector3 origin = object.transform().position();
  EXPECT_NEAR(Vector3::Distance(origin, {1, 5, 0}), 1.0f, 1e-3f) << "the origin swings round it";
  // The origin began on the -x side of the centre, so the angle from that direction is the turn
  // made so far: 0.8 radians, or about 45.8 degrees.
  EXPECT_NEAR(Vector3::SignedAngle({-1, 0, 0}, origin - Vector3{1, 5, 0}, Vector3::up()), 0.8f * 57.29578f, 0.2f);
}

TEST_F(PhysicsTest, CentreOfMassDecidesWhetherATallBoxTips) {
  Floor();
  struct Case {
    float centreX;
    bool tips;
  };
  float z = 0;
  for (const Case c : {Case{0, false}, Case{0.3f, false}, Case{0.8f, true}}) {
    SCOPED_TRACE(c.centreX);
    // Each tower gets its own place 5 m further along z, because the earlier ones stay in the
    // world and one that tips falls along x.
    GameObject& tower = BodyBox("tower", {0, 1, z += 5}, {1, 2, 1});
    // The shift is sideways only, so the centre stays 1 m above the base. At 0.3 m it is still
    // over the footprint; at 0.8 m it is 0.3 m beyond the edge.
    BodyOf(tower).SetCenterOfMass({c.centreX, 0, 0});
    Steps(150);
    // Past its footprint (half width 0.5 m) the centre of mass pulls the box over.
    if (c.tips) {
      EXPECT_GT(TiltDegrees(tower), 60);
    } else {
      EXPECT_LT(TiltDegrees(tower), 1);
    }
  }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
  Floor();
  GameObject& box = BodyBox("box", {2, 0.5f, 0});
  GameObject& paddle = BodyBox("paddle", {0, 0.5f, 0}, {0.5f, 1, 2});
  Rigidbody& body = BodyOf(paddle);
  body.SetKinematic(true);
  Steps(5);
  // Fifty moves of 0.04 m carry the paddle 2 m, its front face from 0.25 to 2.25. The box's near
  // face starts at 1.5, so it has to be pushed about 0.75 m, from 2 to roughly 2.75. One move per
  // step makes the speed 0.04 / 0.02 = 2 m/s.
  for (int i = 0; i < 50; ++i) {
    paddle.transform().Translate({0.04f, 0, 0});  // 2 m/s
    Steps(1);
  }
  EXPECT_NEAR(paddle.transform().position().x, 2.0f, 1e-4f) << "moved by its transform only";
  EXPECT_NEAR(paddle.transform().position().y, 0.5f, 1e-5f) << "no gravity for a kinematic body";
  EXPECT_NEAR(body.velocity().x, 2.0f, 0.05f) << "its speed comes from its moves";
  EXPECT_GT(box.transform().position().x, 2.5f) << "and it pushes what is in its way";
}

TEST_F(PhysicsTest, DisabledBodyLeavesTheWorldAndItsColliderStaysAsStatic) {
  GameObject& box = BodyBox("box", {0, 5, 0});
  Rigidbody& body = BodyOf(box);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.rigidbody, &body);

  body.SetEnabled(false);
  // Read before any step, so the body must leave the count as soon as it is switched off.
  EXPECT_EQ(physics().bodyCount(), 0);
  Steps(20);
  EXPECT_EQ(box.transform().position(), (Vector3{0, 5, 0})) << "nothing moves it now";
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The collider is still found while the hit names no body, which shows that it has become static
  // and has not vanished along with its body.
  EXPECT_EQ(hit.collider, box.GetComponent<BoxCollider>());

  body.SetEnabled(true);
  Steps(20);
  EXPECT_LT(box.transform().position().y, 4.5f) << "back in the world, it falls";
  ASSERT_TRUE(physics().Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.rigidbody, &body);
}

TEST_F(PhysicsTest, StaticColliderMovedUnderABodyJoinsItAtTheNextStep) {
  Floor();
  GameObject& box = BodyBox("box", {0, 3, 0});
  // Placed 3 m to the side of the box, so a ray straight down at x = 3 passes the box and can meet
  // only the plate or the floor below it.
  GameObject& plate = StaticBox("plate", {3, 3, 0}, {1, 0.2f, 1});
  auto& collider = *plate.GetComponent<BoxCollider>();
  Steps(1);  // its size is settled: nothing but the move can re-make it
  ASSERT_EQ(collider.attachedRigidbody(), nullptr);

  // The later ray at x = 3 relies on the plate keeping its world position when it gets its new
  // parent.
  plate.transform().SetParent(&box.transform());
  Steps(1);
  EXPECT_EQ(collider.attachedRigidbody(), &BodyOf(box)) << "a collider belongs to the body above it";
  Steps(60);
  EXPECT_LT(plate.transform().position().y, 2.0f) << "it falls with its body";
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({3, 10, 0}, Vector3::down(), hit));
  // Comparing the collider matters because the floor also lies under this ray, and a hit alone
  // would prove nothing.
  EXPECT_EQ(hit.collider, &collider);
  EXPECT_EQ(hit.rigidbody, &BodyOf(box));
}

// ---------------------------------------------------------------------------------------
// Registration

// A course's barriers come and go between steps, in any order; the world keeps count and
// rays see exactly the ones still there, before and after the next step.
TEST_F(PhysicsTest, CollidersComeAndGoBetweenStepsInAnyOrder) {
  std::vector<GameObject*> posts;
  for (int i = 0; i < 6; ++i) posts.push_back(&StaticBox("post" + std::to_string(i), {i * 2.0f, 0.5f, 0}, {1, 1, 1}));
  // True only if the ray down onto slot i meets that very post. The hit test must come first: for
  // a destroyed post the ray misses, and && then keeps its stale pointer from being followed.
  // Posts stand 2 m apart with no floor below, so a missing one leaves nothing to hit.
  auto hitsPost = [&](int i) {
    RaycastHit hit;
    return physics().Raycast({i * 2.0f, 10, 0}, Vector3::down(), hit) &&
           hit.collider == posts[i]->GetComponent<BoxCollider>();
  };
  // Taken out of creation order, and neither is the last one, so the remaining colliders must stay
  // correctly registered whatever gap is left.
  const std::vector<int> gone = {4, 1};
  for (int i : gone) engine().Destroy(*posts[i]);
  // Destroyed objects go at the end of a frame. One frame of 1/60 s is shorter than a physics
  // step, so the posts are gone before any step has run.
  world.RunFrames(1);
  GameObject& late = StaticBox("late", {20, 0.5f, 0}, {1, 1, 1});
  posts[2]->GetComponent<BoxCollider>()->SetEnabled(false);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "before the next step" : "after it");
    // Six posts less two destroyed and one switched off, plus the late one, make four.
    EXPECT_EQ(physics().colliderCount(), 4);
    for (int i : {0, 3, 5}) EXPECT_TRUE(hitsPost(i)) << "post " << i;
    for (int i : {1, 2, 4}) EXPECT_FALSE(hitsPost(i)) << "post " << i;
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({20, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, late.GetComponent<BoxCollider>());
    Steps(1);
  }
  posts[2]->GetComponent<BoxCollider>()->SetEnabled(true);
  // Switching the collider back on counts at once, without a step in between.
  EXPECT_EQ(physics().colliderCount(), 5);
  EXPECT_TRUE(hitsPost(2));
}

// ---------------------------------------------------------------------------------------
// Contacts

TEST_F(PhysicsTest, PushingAgainstAWallBeginsEachContactOnce) {
  auto& floorLog = Floor().AddComponent<ContactLog>();
  GameObject& wall = StaticBox("wall", {2, 1, 0}, {1, 2, 4});
  auto& wallLog = wall.AddComponent<ContactLog>();
  GameObject& box = BodyBox("box", {0, 0.5f, 0});
  auto& boxLog = box.AddComponent<ContactLog>();
  box.AddComponent<Pusher>().force = {30, 0, 0};

  Steps(200);  // four seconds leaning on the wall
  // The box touches both for many steps, so a second entry for either would mean that a lasting
  // contact had been reported as a new one.
  EXPECT_EQ(boxLog.entries, (Entries{"collision:floor", "collision:wall"}));
  EXPECT_EQ(wallLog.entries, (Entries{"collision:box"}));
  EXPECT_EQ(floorLog.entries, (Entries{"collision:box"}));

  // Each side hears about the other one.
  const Collision& boxSide = boxLog.collisions.at(1);
  EXPECT_EQ(boxSide.collider, wall.GetComponent<BoxCollider>());
  // The wall has a collider but no Rigidbody, so its side of the contact names no body.
  EXPECT_EQ(boxSide.rigidbody, nullptr);
  EXPECT_EQ(boxSide.thisCollider, box.GetComponent<BoxCollider>());
  ASSERT_FALSE(boxSide.contacts.empty());
  EXPECT_TRUE(Vector3::Approximately(boxSide.contacts[0].normal, {-1, 0, 0}, 1e-3f)) << "from the wall toward us";
  // At the wall's face (x = 1.5), give or take how far the box got into it in its first
  // step of contact.
  EXPECT_NEAR(boxSide.contacts[0].point.x, 1.5f, 0.1f) << "a real point, not a box centre";
  EXPECT_GT(boxSide.relativeVelocity.x, 0) << "we ran into it";
  const Collision& wallSide = wallLog.collisions.at(0);
  EXPECT_EQ(wallSide.collider, box.GetComponent<BoxCollider>());
  EXPECT_EQ(wallSide.rigidbody, &BodyOf(box));
  EXPECT_EQ(wallSide.thisCollider, wall.GetComponent<BoxCollider>());
  // The same contact seen from the wall: the normal is reversed, so on both sides it points toward
  // the object being told.
  EXPECT_TRUE(Vector3::Approximately(wallSide.contacts[0].normal, {1, 0, 0}, 1e-3f));
}

TEST_F(PhysicsTest, TouchingTwoBarriersAtOnceBeginsTwiceInTheSameStep) {
  Floor();
  // The barriers cover z from -1 to 0 and from 0 to 1, with their front faces level at x = 1.5.
  // The box spans z from -0.5 to 0.5, so it reaches both in one step.
  StaticBox("barrierA", {2, 1, -0.5f}, {1, 2, 1});
  StaticBox("barrierB", {2, 1, 0.5f}, {1, 2, 1});
  GameObject& box = BodyBox("box", {0, 0.5f, 0});  // straddles the seam
  auto& log = box.AddComponent<ContactLog>();
  box.AddComponent<Pusher>().force = {30, 0, 0};

  Steps(150);
  ASSERT_EQ(log.entries, (Entries{"collision:floor", "collision:barrierA", "collision:barrierB"}));
  EXPECT_EQ(log.steps[1], log.steps[2]);
}

TEST_F(PhysicsTest, ContactBeginsAgainOnlyAfterASeparationOfThreeSteps) {
  for (const int awaySteps : {1, 2, 3, 6}) {
    SCOPED_TRACE(awaySteps);
    // A new world for each case starts the log and the contact history from nothing.
    TestWorld fresh;
    platform::Engine& engine = fresh.engine();
    GameObject& floor = engine.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    GameObject& wall = engine.CreateObject("wall");
    wall.transform().SetPosition({2, 1, 0});
    wall.AddComponent<BoxCollider>().size = {1, 2, 4};
    GameObject& box = engine.CreateObject("box");
    box.transform().SetPosition({0, 0.5f, 0});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    auto& log = box.AddComponent<ContactLog>();
    box.AddComponent<Pusher>().force = {30, 0, 0};
    ASSERT_TRUE(fresh.RunPhysicsSteps(100));
    ASSERT_EQ(std::count(log.entries.begin(), log.entries.end(), "collision:wall"), 1);

    // Pulled a metre off the wall for a few steps, then put back against it.
    const Vector3 leaning = box.transform().position();
    // Only x changes, so the box stays on the floor and that contact goes on. Its Pusher is still
    // at work, so the gap has to be wider than the box can close in the longest absence, six steps
    // or 0.12 s; otherwise it would reach the wall before it is put back.
    box.transform().SetPosition(leaning - Vector3{1, 0, 0});
    ASSERT_TRUE(fresh.RunPhysicsSteps(awaySteps));
    box.transform().SetPosition(leaning);
    ASSERT_TRUE(fresh.RunPhysicsSteps(20));
    // Away for one or two steps, the old contact is taken to continue and the count stays at 1.
    // From three steps on it has ended, so touching again counts as a second beginning.
    const int expected = awaySteps >= 3 ? 2 : 1;
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "collision:wall"), expected);
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "collision:floor"), 1) << "the floor never let go";
  }
}

TEST_F(PhysicsTest, TriggersReportOneEnterAndNeverPush) {
  // Either side may be the trigger: a zone the body drives through, or a sensor the body
  // carries through a solid post.
  struct Case {
    const char* name;
    bool zoneIsTrigger;
  };
  float x = 0;
  for (const Case c : {Case{"zone trigger", true}, Case{"body trigger", false}}) {
    SCOPED_TRACE(c.name);
    x += 10;
    // The zone covers x - 2 to x + 2 and z from 4 to 6. The mover passes at x - 1 and the parked
    // box sits at x + 1, which leaves 1 m between them, so they never touch each other.
    GameObject& zone = StaticBox("zone", {x, 0, 5}, {4, 2, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = c.zoneIsTrigger;
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& mover = engine().CreateObject("mover");
    mover.transform().SetPosition({x - 1, 0, 0});
    mover.AddComponent<BoxCollider>().isTrigger = !c.zoneIsTrigger;
    auto& moverLog = mover.AddComponent<ContactLog>();
    Rigidbody& body = mover.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.SetVelocity({0, 0, 5});
    // And one that stops inside the zone and stays there.
    GameObject& parked = BodyBox("parked", {x + 1, 0, 5});
    BodyOf(parked).useGravity = false;
    // Uses the same setting as the mover, so in both cases exactly one side of each pair is a
    // trigger.
    parked.GetComponent<BoxCollider>()->isTrigger = !c.zoneIsTrigger;

    Steps(100);  // 10 m: in, through and out
    EXPECT_EQ(moverLog.entries, (Entries{"trigger:zone"}));
    // The parked box overlaps the zone from the first step. The mover's front has 3.5 m to go at 5
    // m/s and arrives after 0.7 s, so it comes second. Each is logged once although the overlap
    // lasts many steps.
    EXPECT_EQ(zoneLog.entries, (Entries{"trigger:parked", "trigger:mover"}));
    EXPECT_EQ(body.velocity(), (Vector3{0, 0, 5})) << "went through untouched";
    // Compared exactly: with gravity off, even a slight push from the zone would show.
    EXPECT_EQ(parked.transform().position(), (Vector3{x + 1, 0, 5}));
  }
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToItsBodysObject) {
  auto& floorLog = Floor().AddComponent<ContactLog>();
  GameObject& car = engine().CreateObject("car");
  car.transform().SetPosition({0, 2, 0});
  // The car's own object has no collider; the body takes its shape from the children added below.
  Rigidbody& body = car.AddComponent<Rigidbody>();
  auto& carLog = car.AddComponent<ContactLog>();
  // A second collider, joined first, that never touches: contacts must name the right one.
  GameObject& roof = engine().CreateObject("roof", &car.transform());
  roof.transform().SetLocalPosition({0, 1, 0});
  roof.AddComponent<BoxCollider>().size = {1, 0.2f, 1};
  GameObject& bumper = engine().CreateObject("bumper", &car.transform());
  bumper.transform().SetLocalPosition({0, -0.5f, 0});
  auto& bumperCollider = bumper.AddComponent<BoxCollider>();
  bumperCollider.size = {2, 0.5f, 2};
  auto& bumperLog = bumper.AddComponent<ContactLog>();
  // No step has run yet, so a child collider must find the body above it as soon as it is added.
  EXPECT_EQ(bumperCollider.attachedRigidbody(), &body);

  Steps(100);
  // One contact is told twice on this side, to the body's object here and to the collider's own
  // object below.
  EXPECT_EQ(carLog.entries, (Entries{"collision:floor"}));
  EXPECT_EQ(bumperLog.entries, (Entries{"collision:floor"}));
  EXPECT_EQ(carLog.collisions.at(0).thisCollider, &bumperCollider);
  EXPECT_EQ(floorLog.entries, (Entries{"collision:car"})) << "the other side names the body's object";
  EXPECT_EQ(floorLog.collisions.at(0).collider, &bumperCollider);
  EXPECT_EQ(floorLog.collisions.at(0).rigidbody, &body);
  // The bumper rests on the floor; the car's object keeps its offset above it.
  EXPECT_NEAR(bumper.transform().position().y, 0.25f, 0.02f);
  // The bumper is 0.5 m high, so its centre rests at 0.25, and the car's origin is 0.5 m above
  // that.
  EXPECT_NEAR(car.transform().position().y, 0.75f, 0.02f);
  EXPECT_LT(TiltDegrees(car), 1);
}

// ---------------------------------------------------------------------------------------
// Queries

TEST_F(PhysicsTest, RaysHonourLayersTriggersAndTheIgnoredBody) {
  // Along +z from the origin: a wall, a trigger, a wall on layer 8, a body (its collider on a
  // child), and a wall on the "ignore ray cast" layer behind them all.
  StaticBox("near", {0, 0, 5}, {2, 2, 1});
  StaticBox("zone", {0, 0, 10}, {2, 2, 1}).GetComponent<BoxCollider>()->isTrigger = true;
  StaticBox("layered", {0, 0, 15}, {2, 2, 1}).SetLayer(8);
  GameObject& car = engine().CreateObject("car");
  car.transform().SetPosition({0, 0, 20});
  Rigidbody& carBody = car.AddComponent<Rigidbody>();
  carBody.SetKinematic(true);
  // Joined to the body before the shell, so a hit that simply named the body's first collider
  // would be wrong.
  GameObject& spoiler = engine().CreateObject("spoiler", &car.transform());  // off the ray
  spoiler.transform().SetLocalPosition({0, 3, 0});
  spoiler.AddComponent<BoxCollider>();
  GameObject& shell = engine().CreateObject("shell", &car.transform());
  shell.AddComponent<BoxCollider>().size = {2, 2, 1};
  StaticBox("hidden", {0, 0, 25}, {2, 2, 1}).SetLayer(platform::Layers::kIgnoreRaycast);

  auto namesOf = [](const std::vector<RaycastHit>& hits) {
    Entries names;
    for (const RaycastHit& hit : hits) names.push_back(hit.gameObject()->name());
    return names;
  };
  struct Case {
    const char* name;
    RaycastQuery query;
    bool worldHitsTriggers;
    Entries all;
  };
  using platform::QueryTriggerInteraction;
  // Leaves out layer 0 but keeps the ignore-raycast layer, so in the case that uses it "hidden" is
  // found and the objects on layer 0 are not.
  const std::uint32_t notDefault = ~platform::Layers::Mask(0);
  // An empty query uses the default layers, follows the world's trigger setting and ignores no
  // body. Asking for Ignore or Collide overrides that setting, which is why those cases set the
  // world to the opposite. The expected names run from nearest to farthest.
  const Case cases[] = {
      {"defaults", {}, true, {"near", "zone", "layered", "car"}},
      {"triggers ignored",
       {platform::Layers::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore},
       true,
       {"near", "layered", "car"}},
      {"world ignores triggers", {}, false, {"near", "layered", "car"}},
      {"asked for triggers",
       {platform::Layers::kDefaultRaycastLayers, QueryTriggerInteraction::Collide},
       false,
       {"near", "zone", "layered", "car"}},
      {"mask without layer 0", {notDefault}, true, {"layered", "hidden"}},
      {"all layers", {platform::Layers::kAll}, true, {"near", "zone", "layered", "car", "hidden"}},
      {"ignoring the car",
       {platform::Layers::kAll, QueryTriggerInteraction::UseGlobal, &carBody},
       true,
       {"near", "zone", "layered", "hidden"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    physics().queriesHitTriggers = c.worldHitsTriggers;
    const std::vector<RaycastHit> all = physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 100, c.query);
    EXPECT_EQ(namesOf(all), c.all);
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);
    RaycastHit first;
    // The single ray must agree with the first of the sorted hits, down to the same collider.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, first, 100, c.query));
    EXPECT_EQ(first.gameObject()->name(), c.all.front());
    EXPECT_EQ(first.collider, all.front().collider);
  }
  // The checks below follow the world's setting, and the last case's value should not decide them
  // by accident.
  physics().queriesHitTriggers = true;

  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 3}, hit)) << "any length of direction";
  // The wall's near face is at 5 - 0.5 = 4.5. Distance is in metres, not in multiples of the
  // direction, which would give 1.5 for a direction of length 3.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_TRUE(Vector3::Approximately(hit.point, {0, 0, 4.5f}, 1e-4f));
  EXPECT_TRUE(Vector3::Approximately(hit.normal, {0, 0, -1}, 1e-4f));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f)) << "too short";
  EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 4.4f}, hit));
  ASSERT_TRUE(physics().Linecast({0, 0, 0}, {0, 0, 30}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "near");
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no ray";

  // A hit on the car's shell reports the shell's collider and the car's body and object.
  ASSERT_TRUE(physics().Linecast({0, 0, 18}, {0, 0, 30}, hit));
  EXPECT_EQ(hit.collider, shell.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, &carBody);
  EXPECT_EQ(hit.gameObject(), &car);
  EXPECT_EQ(hit.transform(), &car.transform());
  // A ray that starts inside a collider does not hit it (the camera's line from the car).
  ASSERT_TRUE(physics().Raycast({0, 0, 20}, {0, 0, -1}, hit));
  // The start at z = 20 is inside the shell, which spans 19.5 to 20.5. Going back along z, the
  // next thing in the way is the layered wall.
  EXPECT_EQ(hit.gameObject()->name(), "layered");
}

TEST_F(PhysicsTest, ShapesAreWhereTheirSizeCentreAndScaleSay) {
  auto boxMesh = std::make_shared<platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
  struct Case {
    const char* name;
    Vector3 scale;
    Quaternion rotation;
    bool onBody;
    float tolerance;  // (m); a hull carries a 1 cm margin
    float nearFace;   // distance along +z from the origin to the first hit; the object is at z = 10
    std::function<void(GameObject&)> add;
  };
  // nearFace is 10 less the shape's reach toward the origin. The box scaled by 3 reaches 1.5 m and
  // gives 8.5. A sphere takes the largest of the three scales, here 3, so its radius of 0.5
  // becomes 1.5 even though the scale along the ray is 1.
  const Case cases[] = {
      {"box",
       {1, 1, 1},
       {},
       false,
       1e-4f,
       9,
       [](GameObject& o) {
         o.AddComponent<BoxCollider>().size = {1, 1, 2};
       }},
      {"scaled box", {1, 1, 3}, {}, false, 1e-4f, 8.5f, [](GameObject& o) { o.AddComponent<BoxCollider>(); }},
      {"box off centre, scaled",
       {2, 2, 2},
       {},
       false,
       1e-4f,
       7,
       [](GameObject& o) {
         // The centre is scaled too: -1 * 2 puts the box's middle at z = 8, and its half depth of
         // 1 m puts the face at 7.
         o.AddComponent<BoxCollider>().center = {0, 0, -1};
       }},
      {"turned box",
       {1, 1, 1},
       Quaternion::Euler(0, 90, 0),
       false,
       1e-4f,
       9.5f,
       [](GameObject& o) {
         // A quarter turn about y lays the 4 m side along x, so the ray meets a side only 1 m
         // deep, with its face at 9.5.
         o.AddComponent<BoxCollider>().size = {1, 1, 4};
       }},
      {"sphere, largest scale",
       {1, 3, 1},
       {},
       false,
       1e-4f,
       8.5f,
       [](GameObject& o) { o.AddComponent<platform::SphereCollider>(); }},
      {"capsule along z",
       {1, 1, 1},
       {},
       false,
       1e-4f,
       8.5f,
       [](GameObject& o) {
         auto& capsule = o.AddComponent<platform::CapsuleCollider>();
         // The height includes the round ends: half of 3 gives a reach of 1.5 m along the axis and
         // a face at 8.5. Across the axis only the radius of 0.5 counts, as the next capsule case
         // shows.
         capsule.height = 3;
         capsule.direction = 2;
       }},
      {"capsule along y",
       {1, 1, 1},
       {},
       false,
       1e-4f,
       9.5f,
       [](GameObject& o) { o.AddComponent<platform::CapsuleCollider>().height = 3; }},
      {"static mesh, scaled",
       {2, 2, 2},
       {},
       false,
       1e-4f,
       9,
       [&](GameObject& o) { o.AddComponent<platform::MeshCollider>().mesh = boxMesh; }},
      {"mesh hull on a body",
       {1, 1, 1},
       {},
       true,
       0.02f,
       9.5f,
       [&](GameObject& o) { o.AddComponent<platform::MeshCollider>().mesh = boxMesh; }},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& object = engine().CreateObject(c.name);
    object.transform().SetPositionAndRotation({x += 10, 0, 10}, c.rotation);
    object.transform().SetLocalScale(c.scale);
    c.add(object);
    // Kinematic, so the body holds still. It is added after the mesh is set, and turns the mesh
    // collider from a static mesh into a hull with a margin.
    if (c.onBody) object.AddComponent<Rigidbody>().SetKinematic(true);
    RaycastHit hit;
    // Cast before any step, so the scale, size and centre set just above must already be in force.
    ASSERT_TRUE(physics().Raycast({x, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &object);
    EXPECT_NEAR(hit.distance, c.nearFace, c.tolerance);
    const platform::Bounds bounds = object.GetComponent<Collider>()->bounds();
    EXPECT_NEAR(bounds.min().z, c.nearFace, c.tolerance + 0.05f);
    // From inside the shape there is nothing to hit, whatever its kind.
    EXPECT_FALSE(physics().Raycast(bounds.center, {0, 0, 1}, hit, 20));
  }
}

TEST_F(PhysicsTest, RaysMeetABigFloorExactlyWhereverTheyLand) {
  // A wheel's spring reads its ray's length every step: a few millimetres of error on a
  // large floor box is hundreds of newtons of noise.
  StaticBox("floor", {0, -0.5f, 0}, {400, 1, 400});
  float worst = 0;
  for (int i = 0; i < 100; ++i) {
    // Start points run from x = -1 to about 35.6 and from z = 1.3 to about -27.4, far from the
    // middle but well inside the 400 m floor. From 0.43 m up, the slight slant makes each ray
    // about 0.43 m long, within the limit of 1.
    const Vector3 from{-1.0f + 0.37f * i, 0.43f, 1.3f - 0.29f * i};
    const Vector3 slant{0.05f * std::sin(1.0f * i), -1, 0.05f * std::cos(1.0f * i)};
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(from, slant, hit, 1));
    // The floor's top is at y = 0, so the height of the hit point is itself the error.
    worst = std::max(worst, std::fabs(hit.point.y));
    EXPECT_NEAR(hit.distance, Vector3::Distance(from, hit.point), 1e-5f);
  }
  EXPECT_LT(worst, 1e-4f);
}

TEST_F(PhysicsTest, StaticColliderFollowsItsTransformAndItsFields) {
  GameObject& gate = StaticBox("gate", {0, 0, 10}, {2, 2, 1});
  gate.transform().SetPosition({0, 0, 20});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The gate moved to z = 20 and is 1 m deep, so its face is at 19.5. Making it 5 m deep below
  // brings the face to 17.5.
  EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
  // So does its shape, edited long after it went live.
  gate.GetComponent<BoxCollider>()->size = {2, 2, 5};
  Steps(1);
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 17.5f, 1e-4f);

  // A box resting on a floor that is taken away falls.
  GameObject& floor = Floor();
  GameObject& box = BodyBox("box", {0, 0.5f, 0});
  Steps(200);
  // The box must be asleep before the floor goes, since the point is that losing its support wakes
  // it.
  ASSERT_TRUE(BodyOf(box).IsSleeping());
  // The floor now covers x from 80 to 120, nowhere near the box.
  floor.transform().SetPosition({100, -0.5f, 0});
  Steps(20);
  EXPECT_LT(box.transform().position().y, 0);
}

// ---------------------------------------------------------------------------------------
// Determinism and changes from callbacks

/// Tumbling boxes dropped on each other, pushed about; returns every box's final pose.
std::vector<float> RunTumblingScene() {
  // Each call has its own world, so a difference between two runs would have to come from outside
  // the scene, such as leftover global state or an order that depends on memory addresses.
  TestWorld world;
  platform::Engine& engine = world.engine();
  GameObject& floor = engine.CreateObject("floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().size = {40, 1, 40};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 8; ++i) {
    GameObject& box = engine.CreateObject("box" + std::to_string(i));
    // The boxes start one above another, slightly offset and turned by different angles, so they
    // hit off centre and tumble. The values depend on i alone, never on chance, so both runs start
    // alike.
    box.transform().SetPositionAndRotation({0.3f * (i % 3), 1.0f + 1.2f * i, 0.2f * (i % 2)},
                                           Quaternion::Euler(10.0f * i, 25.0f * i, 5.0f * i));
    box.AddComponent<BoxCollider>().size = {1, 0.6f + 0.1f * i, 1.4f};
    // Boxes 0, 3 and 6 get a second collider, which brings bodies of more than one shape into the
    // comparison.
    if (i % 3 == 0) box.AddComponent<platform::SphereCollider>().center = {0, 0.5f, 0};
    Rigidbody& body = box.AddComponent<Rigidbody>();
    body.SetMass(1.0f + i);
    bodies.push_back(&body);
    if (i % 2) box.AddComponent<Pusher>().force = {3.0f * i, 0, -2.0f};
  }
  for (int step = 0; step < 150; ++step) {
    // The impulse and the shift of the centre of mass come at fixed step numbers, so they reach
    // both runs in the same state.
    if (step == 40) bodies[3]->AddForceAtPosition({0, 200, 50}, {0.5f, 4, 0}, ForceMode::Impulse);
    if (step == 80) bodies[6]->SetCenterOfMass({0.2f, -0.1f, 0});
    world.RunPhysicsSteps(1);
  }
  std::vector<float> poses;
  for (Rigidbody* body : bodies) {
    const Vector3 p = body->transform().position();
    const Quaternion q = body->transform().rotation();
    // Seven numbers for each of the 8 boxes, 56 in all, in order of creation.
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesBitIdenticalPoses) {
  const std::vector<float> first = RunTumblingScene();
  const std::vector<float> second = RunTumblingScene();
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes, not values, so even 0 and -0 count as different.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

/// Changes the world from inside the callbacks, the way game code does: a pickup spawned
/// when the box lands, a new body in a physics step.
class Spawner : public platform::Component {
 public:
  // Set with |= so that one callback finding the world locked is remembered to the end.
  bool lockedInCallbacks = false;
  int spawned = 0;

 protected:
  void FixedUpdate() override {
    lockedInCallbacks |= engine().physics().locked();
    // The step count passes 5 once, so one body is dropped however long the test runs.
    if (engine().time().fixedStepCount() != 5) return;
    GameObject& extra = engine().CreateObject("dropped");
    // Five metres to the side, so the new body lands on the floor without hitting the box, which
    // would set off the collision callback again.
    extra.transform().SetPosition({5, 2, 0});
    extra.AddComponent<BoxCollider>();
    extra.AddComponent<Rigidbody>();
    ++spawned;
  }
  void OnCollisionEnter(const Collision&) override {
    lockedInCallbacks |= engine().physics().locked();
    const int before = engine().physics().colliderCount();
    GameObject& pickup = engine().CreateObject("pickup");
    pickup.transform().SetPosition({0, 3, 0});
    // A trigger without a body hangs in place and makes no collisions, so the pickup cannot lead
    // to another one being spawned.
    pickup.AddComponent<BoxCollider>().isTrigger = true;
    // Counts only if the collider was registered during the callback itself, not at some later
    // step.
    if (engine().physics().colliderCount() == before + 1) ++spawned;
  }
};

TEST_F(PhysicsTest, CallbacksAndPhysicsStepsMayChangeTheWorldDirectly) {
  Floor();
  GameObject& box = BodyBox("box", {0, 1, 0});
  auto& spawner = box.AddComponent<Spawner>();
  Steps(100);
  // One for the body dropped in step 5 and one for the pickup made when the box landed.
  EXPECT_EQ(spawner.spawned, 2) << "the new collider is in at once";
  EXPECT_FALSE(spawner.lockedInCallbacks);
  // Floor, box, dropped body and pickup make four colliders; only the box and the dropped one have
  // bodies.
  EXPECT_EQ(physics().colliderCount(), 4);
  EXPECT_EQ(physics().bodyCount(), 2);
  GameObject* dropped = engine().Find("dropped");
  ASSERT_NE(dropped, nullptr);
  EXPECT_NEAR(dropped->transform().position().y, 0.5f, 0.02f) << "the body added in a step fell and landed";
  // rfind with position 0 looks only at the start of the line, so this fails on any log line that
  // begins with the physics tag.
  for (const std::string& line : world.logLines()) EXPECT_EQ(line.rfind("[Physics]", 0), std::string::npos) << line;
}

}  // namespace
