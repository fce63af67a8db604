/*
 * Tests the shipped level files and the code that reads, checks, writes and builds them, from JSON
 * text up to a car body carried through the built scene. The ShippedLevels cases share one
 * catalogue, loaded before the first of them runs, so they treat it as read-only and change copies
 * when they need a broken level. The file cases start from one small good level, alter one piece
 * of its text or one value, and compare the error with the expected wording. Where log lines are
 * checked, the capture has to be in place before the load, since it sees just what is logged while
 * it lives. The driving cases build a fresh world for each ride, so contacts of one level cannot
 * reach the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/LevelCatalogue.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"
#include "level/LevelPrefabsBuilder.h"
#include "platform/DataDirectory.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ObjectTemplate.h"
#include "platform/data/TextFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/TestWorld.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

/// Collects the log lines while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds a pointer to this object, so a capture has to stay where it was constructed.
    // Each line is copied into a string because the view it arrives in need not outlive the call.
    previous_ = platform::Log::SetSink([this](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  // Putting the earlier sink back lets captures nest, provided they end in the reverse order of
  // their creation, as scoped locals do.
  ~LogCapture() { platform::Log::SetSink(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  platform::Log::Sink previous_;
};

/// A folder of its own under the system's temporary folder, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel test runs apart, and the suite and test names keep tests of
    // one process apart. Two folders alive in the same test would share one path, and the second
    // constructor would empty the first.
    std::string name = "levels-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name();
    // Names of parameterised tests contain slashes, which would otherwise turn the single folder
    // name into nested folders.
    for (char& c : name) c = c == '/' ? '-' : c;
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    // The overload taking an error code reports a failed removal there instead of throwing, which
    // would end the program from inside a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned. Binary mode keeps the bytes exactly as given, and a file of the
    // same name is overwritten, which the loop over bad files relies on.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

/// The shipped catalogue, loaded once for the whole suite.
class ShippedLevels : public testing::Test {
 protected:
  // The capture starts before the load and ends with this function, so its lines are copied to the
  // heap for the case that checks them later. Fatal failures here would not give the individual
  // cases a catalogue to work on.
  static void SetUpTestSuite() {
    LogCapture log;
    catalogue_ = new LevelCatalogue(LevelCatalogue::LoadShipped());
    loadLog_ = new std::vector<std::string>(log.lines);
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    delete loadLog_;
    catalogue_ = nullptr;
    loadLog_ = nullptr;
  }
  static const LevelCatalogue& catalogue() { return *catalogue_; }
  // Dereferences without a check: the index must be that of a loaded level, because settings()
  // gives null for an index outside the catalogue.
  static const LevelSettings& level(int index) { return *catalogue_->settings(index); }

  static LevelCatalogue* catalogue_;
  static std::vector<std::string>* loadLog_;
};
LevelCatalogue* ShippedLevels::catalogue_ = nullptr;
std::vector<std::string>* ShippedLevels::loadLog_ = nullptr;

TEST_F(ShippedLevels, AllLoadWithoutAWord) {
  EXPECT_EQ(catalogue().count(), LevelCatalogue::kShippedLevelCount);
  EXPECT_TRUE(catalogue().failures().empty());
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(loadLog_->empty()) << loadLog_->front();
  ASSERT_EQ(catalogue().prefabs().Levels.size(), 150u);
  for (int i = 0; i < catalogue().count(); ++i) {
    ASSERT_TRUE(catalogue().IsLoaded(i)) << LevelFile::FileName(i);
    EXPECT_NE(catalogue().prefabs().Levels[i], nullptr);
    EXPECT_FALSE(level(i).path.empty()) << LevelFile::FileName(i) << ": the autopilot needs a reference path";
  }
}

TEST_F(ShippedLevels, FilesAreWhatTheWriterWrites) {
  // A hand edit that the reader accepts but the writer would write differently (or a
  // number that does not survive the trip) shows up here.
  for (int i = 0; i < catalogue().count(); ++i) {
    const fs::path file = platform::GameDataDirectory() / "levels" / LevelFile::FileName(i);
    // Compares the whole text, so spacing, field order and number formatting count as well as the
    // values.
    EXPECT_EQ(LevelFile::Write(level(i)), platform::TextFile::Read(file).text) << file;
  }
}

TEST_F(ShippedLevels, EveryTemplateBuildsTheSceneTheGameExpects) {
  platform::TestWorld world;
  platform::Engine& engine = world.engine();
  for (int i = 0; i < catalogue().count(); ++i) {
    SCOPED_TRACE(LevelFile::FileName(i));
    const LevelSettings& settings = level(i);
    platform::GameObject& root = engine.Instantiate(*catalogue().prefabs().Levels[i], {}, {});
    EXPECT_EQ(root.name(), "Level " + std::to_string(i + 1));

    // Fatal, because the next line takes child 0 without a check. The spawn point has to be the
    // first child; adding another object ahead of it in the builder fails here.
    ASSERT_GE(root.transform().childCount(), 3);
    const platform::Transform& spawn = *root.transform().GetChild(0);
    EXPECT_EQ(spawn.gameObject().name(), LevelPrefabsBuilder::kSpawnPointName);
    EXPECT_TRUE(core::Vector3::Approximately(spawn.position(), settings.spawn.position, 1e-4f));
    // The car is placed facing along the first stretch of the path.
    const core::Vector3 forward = spawn.forward();
    // Yaw is in degrees, measured from +z towards +x: 0 gives the direction (0, 0, 1) and 90 gives
    // (1, 0, 0). Comparing directions instead of angles makes 359 and -1 count as the same
    // heading.
    const float pathYaw = settings.path.first().yaw * static_cast<float>(kPi / 180);
    EXPECT_NEAR(forward.x, std::sin(pathYaw), 1e-3f);
    EXPECT_NEAR(forward.z, std::cos(pathYaw), 1e-3f);

    const std::vector<platform::GameObject*> finish = engine.FindGameObjectsWithTag(LevelPrefabsBuilder::kFinishTag);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_TRUE(finish[0]->activeInHierarchy());
    const auto* trigger = finish[0]->GetComponent<platform::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_EQ(trigger->size, settings.spot.triggerSize);

    int barriers = 0;
    // Looks at direct children only. A barrier placed deeper in the hierarchy would be missed here
    // and show up as a wrong total after the loop.
    for (platform::Transform* child : root.transform().children()) {
      const platform::GameObject& object = child->gameObject();
      if (!object.CompareTag(LevelPrefabsBuilder::kBarrierTag)) continue;
      ++barriers;
      // The orbit camera hides what its ray hits by switching off that object's renderer.
      const auto* collider = object.GetComponent<platform::BoxCollider>();
      const auto* renderer = object.GetComponent<platform::MeshRenderer>();
      ASSERT_NE(collider, nullptr) << object.name();
      ASSERT_NE(renderer, nullptr) << object.name();
      ASSERT_NE(renderer->mesh, nullptr) << object.name();
      EXPECT_FALSE(collider->isTrigger) << object.name();
      // What the player sees of it lies inside what the car collides with.
      const platform::Bounds drawn = renderer->mesh->bounds;
      // Mesh bounds and collider box are both in the object's own space, so no transform is
      // needed. A size of 0.45 centred on 0 reaches from -0.225 to 0.225; the slack of 1e-3
      // absorbs rounding.
      const core::Vector3 low = collider->center - collider->size * 0.5f,
                          high = collider->center + collider->size * 0.5f;
      EXPECT_TRUE(drawn.min().x >= low.x - 1e-3f && drawn.min().y >= low.y - 1e-3f && drawn.min().z >= low.z - 1e-3f &&
                  drawn.max().x <= high.x + 1e-3f && drawn.max().y <= high.y + 1e-3f && drawn.max().z <= high.z + 1e-3f)
          << object.name();
    }
    EXPECT_EQ(barriers, static_cast<int>(settings.barriers.size()));
    // The level has to be gone before the next round, because the finish search covers the whole
    // engine and expects exactly one match.
    engine.Destroy(root);
    world.RunFrame();
  }
  EXPECT_EQ(world.logLines().size(), 0u);
  // Every level is built now: barriers of one kind and size share one mesh, across levels.
  std::size_t barriers = 0;
  for (int i = 0; i < catalogue().count(); ++i) barriers += level(i).barriers.size();
  // Demands an average of more than three barriers per mesh: with 3000 barriers there must be
  // fewer than 1000 meshes. Without sharing, the count would be near the number of barriers.
  EXPECT_LT(catalogue().meshCount(), barriers / 3);
}

/// The meshes of a copy of a level, in child order.
std::vector<const platform::Mesh*> MeshesOf(const platform::GameObject& root) {
  std::vector<const platform::Mesh*> meshes;
  for (platform::Transform* child : root.transform().children()) {
    const auto* renderer = child->gameObject().GetComponent<platform::MeshRenderer>();
    // A child without a renderer still adds a null entry, so two lists line up child by child.
    // Comparing them compares addresses, which proves that meshes are shared and not merely equal
    // in content.
    meshes.push_back(renderer ? renderer->mesh.get() : nullptr);
  }
  return meshes;
}

// Loading builds no level; the first copy of a level builds it, and later copies (a
// replay, the next attempt) reuse what was built, down to the same meshes. A template
// kept after its catalogue went still builds.
TEST(LevelCatalogue, BuildsALevelOnItsFirstCopyAndReusesItAfter) {
  // Held by pointer so that the catalogue can be destroyed in the middle of the test while the
  // world and its copies live on.
  auto catalogue = std::make_unique<LevelCatalogue>(LevelCatalogue::Load(platform::GameDataDirectory() / "levels", 3));
  ASSERT_TRUE(catalogue->failures().empty());
  EXPECT_EQ(catalogue->meshCount(), 0u) << "nothing is built at load";

  platform::TestWorld world;
  platform::Engine& engine = world.engine();
  const platform::GameObject& first = engine.Instantiate(*catalogue->prefabs().Levels[1], {}, {});
  const std::size_t built = catalogue->meshCount();
  EXPECT_GT(built, 0u);
  const platform::GameObject& again = engine.Instantiate(*catalogue->prefabs().Levels[1], {}, {});
  EXPECT_EQ(catalogue->meshCount(), built) << "a second copy builds nothing new";
  EXPECT_EQ(MeshesOf(again), MeshesOf(first));
  EXPECT_EQ(again.name(), "Level 2");

  // This level has not been instantiated yet, so its first build happens after the catalogue is
  // destroyed. The template must therefore keep alive whatever it needs for building.
  const core::PrefabRef kept = catalogue->prefabs().Levels[2];
  catalogue.reset();
  const platform::GameObject& late = engine.Instantiate(*kept, {}, {});
  EXPECT_EQ(late.name(), "Level 3");
  EXPECT_EQ(late.transform().GetChild(0)->gameObject().name(), LevelPrefabsBuilder::kSpawnPointName);
  EXPECT_TRUE(world.logLines().empty());
}

TEST_F(ShippedLevels, EveryLevelCanBeSolvedAlongItsPath) {
  for (int i = 0; i < catalogue().count(); ++i) {
    const LevelSettings& settings = level(i);
    EXPECT_EQ(LevelCheck::Problem(settings), "") << LevelFile::FileName(i);
    EXPECT_GE(settings.path.clearance, 0.35f) << LevelFile::FileName(i);
    // The ride further down takes the size of its car box from these two values, so pinning them
    // makes every level be driven by a body of the same size.
    EXPECT_FLOAT_EQ(settings.path.carWidth, 2.0f);
    EXPECT_FLOAT_EQ(settings.path.carLength, 4.8f);
  }
}

TEST_F(ShippedLevels, PathsNeverTurnTighterThanEveryCarCan) {
  // The rear axle is where a car turns about: it moves along the heading, and its arcs
  // must stay at or above the safe radius that every car in the garage can hold.
  for (int i = 0; i < catalogue().count(); ++i) {
    const LevelPath& path = level(i).path;
    EXPECT_GE(path.minTurnRadius, 7.5f);
    for (const PathSegment& segment : path.segments) {
      // Pairs are taken within one segment, never across two, so each step can be judged by the
      // gear of its own segment. Starting at 1 also makes a segment with no pose or a single one
      // pass through without any access.
      for (std::size_t k = 1; k < segment.poses.size(); ++k) {
        const GroundPose& a = segment.poses[k - 1];
        const GroundPose& b = segment.poses[k];
        const double ya = a.yaw * kPi / 180, yb = b.yaw * kPi / 180;
        // Steps back from the pose along its heading, whose direction is (sin yaw, cos yaw). With
        // an offset of 1.4, a pose at x = 5 with yaw 90 has its axle at x = 3.6 and an unchanged
        // z.
        const double ax = a.x - path.rearAxleOffset * std::sin(ya), az = a.z - path.rearAxleOffset * std::cos(ya);
        const double bx = b.x - path.rearAxleOffset * std::sin(yb), bz = b.z - path.rearAxleOffset * std::cos(yb);
        // Brings the difference into the range from -pi to pi, so going from 359 to 1 degree
        // counts as a turn of 2 degrees and not of -358.
        double turn = std::remainder(yb - ya, 2 * kPi);
        const double moved = std::hypot(bx - ax, bz - az);
        // Fatal because the direction check below divides by this distance.
        ASSERT_GT(moved, 0.01) << LevelFile::FileName(i) << ": two poses in the same place";
        // Rounding the file's numbers blurs a 0.4 m step by a little: allow 3 %.
        if (std::fabs(turn) > 1e-4) {
          // Radius is distance over angle: 0.4 m with a turn of 0.05 rad gives 8 m, above the
          // 7.275 m that a limit of 7.5 m leaves after the allowance. Nearly straight steps are
          // skipped, since their tiny angle would make the quotient meaningless.
          EXPECT_GE(moved / std::fabs(turn), path.minTurnRadius * 0.97) << LevelFile::FileName(i) << " pose " << k;
        }
        // The axle rolls along the heading, forwards or backwards as the gear says.
        const double along = ((bx - ax) * std::sin(ya) + (bz - az) * std::cos(ya)) / moved;
        // The value is the cosine of the angle between the step and the heading, so 1 means
        // straight ahead and -1 straight back. The tolerance of 0.02 allows about 11 degrees,
        // ample for the slight sideways drift within one curved step.
        EXPECT_NEAR(along, segment.gear == PathGear::Forward ? 1.0 : -1.0, 0.02) << LevelFile::FileName(i);
      }
    }
  }
}

TEST_F(ShippedLevels, TheDifficultyCurveShowsInTheData) {
  // The first levels each teach one thing (see LevelLessonsTest), in wide bays at the widest gap.
  for (int i = 0; i < 10; ++i) {
    // Level 5 parks along the kerb, in a bay a lane wide.
    if (i != 4) {
      EXPECT_GE(level(i).spot.bayWidth, 3.5f) << LevelFile::FileName(i) << ": the first bays are wide";
    }
    EXPECT_GE(level(i).path.clearance, 0.6f) << LevelFile::FileName(i);
  }
  EXPECT_FALSE(level(0).path.HasReverse()) << "the very first level only drives forwards";
  EXPECT_EQ(level(0).path.segments.size(), 1u);
  int reversing = 0;
  for (int i = 80; i < 150; ++i) {
    const float clearance = LevelCheck::MeasureClearance(level(i)).clearance;
    // A late level may be demanding in either of two ways, by reversing or by a narrow gap. The
    // gap used here is the one measured from the layout, not the figure stated in the file.
    EXPECT_TRUE(level(i).path.HasReverse() || clearance <= 0.45f) << LevelFile::FileName(i);
    // Something on the way really is as close as promised.
    EXPECT_LE(clearance, level(i).path.clearance + 0.1f) << LevelFile::FileName(i);
    reversing += level(i).path.HasReverse();
  }
  // The loop covers 70 levels, so at least 51 of them have to include reversing.
  EXPECT_GT(reversing, 50);
  // The promise only tightens from one level to the next.
  for (int i = 1; i < catalogue().count(); ++i) {
    // Equal neighbours pass; a level that promises more room than the one before it fails.
    // Inserting or reordering levels therefore has to respect the clearance of both neighbours.
    EXPECT_LE(level(i).path.clearance, level(i - 1).path.clearance) << LevelFile::FileName(i);
  }
  EXPECT_GE(level(0).path.clearance, 0.6f);
  // With the floor of 0.35 required of every level elsewhere in this suite, this places the last
  // promise between 0.35 and 0.36.
  EXPECT_LE(level(149).path.clearance, 0.36f);
}

/// A car body carried along a path one pose per physics step, counting what it touches.
class PathRider : public platform::Component {
 public:
  std::vector<GroundPose> poses;
  std::vector<std::string> barriersHit;
  int finishEnters = 0;
  GroundPose parkedAt;  ///< where it was when the spot noticed it

 protected:
  void FixedUpdate() override {
    // Once the poses run out the body is no longer moved, so it stays at the end of the path
    // during the extra steps.
    if (next_ >= poses.size()) return;
    const GroundPose& pose = poses[next_++];
    transform().SetPositionAndRotation({pose.x, 0, pose.z}, core::Quaternion::Euler(0, pose.yaw, 0));
  }
  void OnCollisionEnter(const platform::Collision& collision) override {
    const platform::GameObject* other = collision.gameObject();
    if (other && other->CompareTag(LevelPrefabsBuilder::kBarrierTag)) barriersHit.push_back(other->name());
  }
  void OnTriggerEnter(platform::Collider& other) override {
    if (!other.gameObject().CompareTag(LevelPrefabsBuilder::kFinishTag)) return;
    // The index has already advanced past the pose last applied, hence the minus one; this relies
    // on at least one pose having been applied before the trigger fires. Later entries raise the
    // count but leave the recorded pose alone.
    if (finishEnters++ == 0) parkedAt = poses[next_ - 1];
  }

 private:
  std::size_t next_ = 0;
};

/// Rides the path of `settings` through the real physics world of its level's template.
PathRider& RideThePath(platform::TestWorld& world, const core::Prefab& level, const LevelSettings& settings) {
  platform::Engine& engine = world.engine();
  engine.Instantiate(level, {}, {});
  // Set inside the build callback and used after it. The component belongs to the world, so the
  // reference returned at the end is valid only while that world lives.
  PathRider* rider = nullptr;
  world.Build([&](platform::Engine& e) {
    platform::GameObject& car = e.CreateObject("Car");
    auto& body = car.AddComponent<platform::Rigidbody>();
    // With gravity off and rotation frozen, the body's course comes from the poses and does not
    // sag or tip between steps.
    body.useGravity = false;
    body.SetFreezeRotation(true);
    // The car's body box: clear of the ground, of the path's car size.
    auto& box = car.AddComponent<platform::BoxCollider>();
    // A height of 0.6 centred at 0.6 spans 0.3 to 0.9 above the pose, so the ground at height 0
    // does not register as a contact.
    box.size = {settings.path.carWidth, 0.6f, settings.path.carLength};
    box.center = {0, 0.6f, 0};
    rider = &car.AddComponent<PathRider>();
    for (const PathSegment& segment : settings.path.segments) {
      // Segments are joined end to end and the gear is dropped: each pose carries its own yaw, so
      // a reversing stretch needs no special handling.
      rider->poses.insert(rider->poses.end(), segment.poses.begin(), segment.poses.end());
    }
    car.transform().SetPosition(settings.spawn.position);
  });
  // The few steps beyond the last pose leave time for contacts it causes to be reported. A
  // non-fatal check is used because the fatal form cannot return from a function that has a
  // result.
  EXPECT_TRUE(world.RunPhysicsSteps(static_cast<int>(rider->poses.size()) + 3));
  return *rider;
}

TEST_F(ShippedLevels, ACarCarriedAlongThePathTouchesNothingAndParks) {
  for (int i = 0; i < catalogue().count(); ++i) {
    SCOPED_TRACE(LevelFile::FileName(i));
    platform::TestWorld world;
    const PathRider& rider = RideThePath(world, *catalogue().prefabs().Levels[i], level(i));
    EXPECT_TRUE(rider.barriersHit.empty()) << rider.barriersHit.front();
    // Exactly one entry is required: none means the spot was not noticed, and two means the car
    // left the trigger and came back. It is fatal because the recorded pose has no meaning without
    // an entry.
    ASSERT_EQ(rider.finishEnters, 1);
    EXPECT_TRUE(LevelCheck::Bay(level(i).spot).Contains(rider.parkedAt.x, rider.parkedAt.z));
  }
}

TEST_F(ShippedLevels, ACarCarriedIntoAConeFeelsIt) {
  // Without this the test above could pass on a world that reports no contacts at all.
  LevelSettings blocked = level(0);
  // Refers into the copy's path, which stays unchanged; the cone is added to a different vector,
  // so the reference remains valid.
  const GroundPose& middle = blocked.path.segments[0].poses[blocked.path.segments[0].poses.size() / 2];
  BarrierSettings cone;
  cone.position = {middle.x, 0, middle.z};
  cone.size = {0.45f, 0.75f, 0.45f};
  blocked.barriers.push_back(cone);
  // Declared ahead of the level so that it is destroyed after it. The level is built directly
  // because it exists in memory only and has no file for a catalogue to load.
  LevelMeshes meshes;
  const auto level = LevelPrefabsBuilder(meshes).Build(blocked, 0);
  platform::TestWorld world;
  const PathRider& rider = RideThePath(world, *level, blocked);
  // One entry means that one contact began, and passing through added no second. The finish is
  // still reached, because each step sets the position outright and the cone cannot hold the car
  // back.
  EXPECT_EQ(rider.barriersHit, std::vector<std::string>{"Cone"});
  EXPECT_EQ(rider.finishEnters, 1);
}

// The checker has to catch what it is there to catch, or the tests above prove nothing.
TEST_F(ShippedLevels, TheCheckerRefusesLevelsThatCannotBeSolved) {
  const LevelSettings& original = level(100);
  ASSERT_EQ(LevelCheck::Problem(original), "");
  const GroundPose& middle = original.path.segments.front().poses[original.path.segments.front().poses.size() / 2];

  LevelSettings blocked = original;
  BarrierSettings cone;
  // For a car heading along z, half its width is 1.0 and half the cone is 0.225, so the gap is 1.3
  // - 1.0 - 0.225 = 0.075 m. That is well under the 0.35 m every shipped level promises at the
  // least.
  cone.position = {middle.x + 1.3f, 0, middle.z};  // a cone touching the car's side
  cone.size = {0.45f, 0.75f, 0.45f};
  blocked.barriers.push_back(cone);
  EXPECT_NE(LevelCheck::Problem(blocked).find("closer than the promised"), std::string::npos);

  // A trigger near the opening would end the level with the car half outside the bay...
  LevelSettings shallow = original;
  shallow.spot.triggerCenter.z -= 2.5f;
  EXPECT_NE(LevelCheck::Problem(shallow).find("before its middle is in the bay"), std::string::npos);
  // ...and one right at the back would never notice a short car.
  LevelSettings deep = original;
  deep.spot.triggerCenter.z += 0.45f;
  deep.spot.triggerSize.z = 0.4f;
  EXPECT_NE(LevelCheck::Problem(deep).find("does not reach"), std::string::npos);

  LevelSettings offTheGround = original;
  offTheGround.ground.width = 10;
  EXPECT_NE(LevelCheck::Problem(offTheGround).find("ground"), std::string::npos);
}

// Files that must be refused.

/// A small good level; each case below breaks one thing in it.
std::string GoodLevel() {
  // Optional fields such as the name, clearance, car size and trigger centre are left out, so this
  // also shows that a level loads without them. Later cases search this text literally, so
  // changing its spacing or numbers means changing their search strings too.
  return R"({
  "format": 1,
  "ground": {"size": [30, 40]},
  "spawn": {"position": [0, 0, 0], "yaw": 0},
  "spot": {"position": [0, 0, 12], "yaw": 0, "baySize": [3, 6], "triggerSize": [1.2, 1.5, 1]},
  "barriers": [{"kind": "cone", "position": [3, 0, 5], "size": [0.45, 0.75, 0.45]}],
  "path": {"segments": [{"gear": "forward", "poses": [[0, 0, 0], [0, 0.5, 0], [0, 1, 0]]}]}
})";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // Finds the first match only, so the searched text must be specific enough: the yaw followed by
  // a closing brace matches the spawn, because the yaw of the spot is followed by more fields. A
  // search that finds nothing is reported and leaves the text unchanged.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct BadFile {
  const char* what;
  std::string text;
  const char* field;  ///< the error line must name it
};

std::vector<BadFile> BadFiles() {
  const std::string good = GoodLevel();
  // The trailing comma belongs to the text, so cutting it out leaves valid JSON and the refusal is
  // about the missing field, not about syntax.
  const std::string spawn = R"("spawn": {"position": [0, 0, 0], "yaw": 0},)";
  const std::string spot =
      R"("spot": {"position": [0, 0, 12], "yaw": 0, "baySize": [3, 6], "triggerSize": [1.2, 1.5, 1]},)";
  // Some expected texts follow from the replaced value: moving the last pose to z = 3 puts it 3 -
  // 0.5 = 2.50 m from the one before. 1e300 still parses and is refused as a position, while 1e999
  // overflows a double and already fails as JSON.
  return {
      {"not JSON at all", "{\"format\": 1, \"ground\": ", "not valid JSON"},
      {"a list, not an object", "[1, 2, 3]", "the file"},
      {"no spawn pose", Replace(good, spawn, ""), "spawn is missing"},
      {"no parking spot", Replace(good, spot, ""), "spot is missing"},
      {"a spawn without yaw", Replace(good, R"("position": [0, 0, 0], "yaw": 0})", R"("position": [0, 0, 0]})"),
       "spawn.yaw is missing"},
      {"yaw as text", Replace(good, R"("yaw": 0},)", R"("yaw": "north"},)"), "spawn.yaw must be a number"},
      {"a negative size", Replace(good, "[0.45, 0.75, 0.45]", "[0.45, -0.75, 0.45]"),
       "barriers[0].size[1] must be above 0"},
      {"a size of two numbers", Replace(good, "[0.45, 0.75, 0.45]", "[0.45, 0.75]"), "barriers[0].size"},
      {"an unknown kind", Replace(good, R"("kind": "cone")", R"("kind": "tree")"), "barriers[0].kind must be one of"},
      {"a misspelt field", Replace(good, R"("kind": "cone",)", R"("kind": "cone", "colour": [1, 0, 0],)"),
       "barriers[0].colour is not a known field"},
      {"a colour out of range", Replace(good, R"("kind": "cone",)", R"("kind": "cone", "color": [2, 0, 0],)"),
       "barriers[0].color[0] must be between 0 and 1 (got 2)"},
      {"no trigger", Replace(good, R"(, "triggerSize": [1.2, 1.5, 1])", ""), "spot.triggerSize is missing"},
      {"another format", Replace(good, R"("format": 1)", R"("format": 2)"), "format must be 1"},
      {"an unknown gear", Replace(good, R"("gear": "forward")", R"("gear": "neutral")"),
       "path.segments[0].gear must be"},
      {"poses too far apart", Replace(good, "[0, 1, 0]]", "[0, 3, 0]]"), "path.segments[0].poses[2] is 2.50 m"},
      {"a path away from the spawn", Replace(good, "[[0, 0, 0],", "[[0.3, 0, 0],"),
       "path.segments[0].poses[0] must be"},
      {"a number too large to be a place", Replace(good, "[3, 0, 5]", "[3, 0, 1e300]"), "barriers[0].position"},
      {"a number beyond floating point", Replace(good, "[3, 0, 5]", "[3, 0, 1e999]"), "not valid JSON"},
      {"a name too long for its banner",
       Replace(good, R"("format": 1,)", R"("format": 1, "name": ")" + std::string(41, 'x') + R"(",)"),
       "name must be at most 40 characters long (got 41)"},
      {"a name that is not text", Replace(good, R"("format": 1,)", R"("format": 1, "name": 7,)"),
       "name must be a string"},
  };
}

TEST(LevelFile, RefusesEachBadFileWithOneLineNamingFileAndField) {
  ScratchFolder folder;
  // The good level itself loads, so each case fails for its own reason.
  {
    LogCapture log;
    ASSERT_TRUE(LevelCatalogue::LoadLevel(folder.Write("good.json", GoodLevel())).ok());
    EXPECT_TRUE(log.lines.empty());
  }
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.what);
    // Every round overwrites the same file, so the name in the error line stays the same and just
    // the content differs. The capture begins after the write and sees the load alone.
    const fs::path file = folder.Write("level_012.json", bad.text);
    LogCapture log;
    const LevelFileLoad load = LevelCatalogue::LoadLevel(file);
    EXPECT_FALSE(load.ok());
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0];
    EXPECT_EQ(line, load.error);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(line.rfind("[Levels] " + file.generic_string() + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(bad.field), std::string::npos) << line;
  }
}

/// A number no car park holds, put in place of the good level's value.
struct OutOfRange {
  const char* pointer;  ///< where in the good level (a JSON pointer)
  // Either a single number or a whole array. The array form is for fields the good level omits,
  // such as the ground centre, where no element exists yet to be replaced.
  nlohmann::json value;
  const char* field;  ///< what the error line calls it
};

TEST(LevelFile, EveryNumberOutsideItsPhysicalRangeIsRefusedNamingTheField) {
  // Several fields are tried at both ends, for example a clearance of 50 and of -0.1. Values such
  // as 3.4e38 still fit a float, so they have to be caught by the range and not by a failed
  // conversion.
  const std::vector<OutOfRange> cases = {
      {"/ground/size/0", 0, "ground.size[0]"},
      {"/ground/size/1", 1e5, "ground.size[1]"},
      {"/ground/center", {9000, 0}, "ground.center[0]"},
      {"/spawn/position/0", 9000, "spawn.position[0]"},
      {"/spawn/yaw", 5000, "spawn.yaw"},
      {"/spot/position/2", -9000, "spot.position[2]"},
      {"/spot/yaw", -720, "spot.yaw"},
      {"/spot/baySize/0", 0, "spot.baySize[0]"},
      {"/spot/baySize/1", 500, "spot.baySize[1]"},
      {"/spot/triggerSize/1", 1e30, "spot.triggerSize[1]"},
      {"/spot/triggerCenter", {0, 1e4, 0}, "spot.triggerCenter[1]"},
      {"/barriers/0/position/0", 3.4e38, "barriers[0].position[0]"},
      {"/barriers/0/yaw", 1e6, "barriers[0].yaw"},
      {"/barriers/0/size/2", 5000, "barriers[0].size[2]"},
      {"/path/clearance", 50, "path.clearance"},
      {"/path/clearance", -0.1, "path.clearance"},
      {"/path/minTurnRadius", 0, "path.minTurnRadius"},
      {"/path/minTurnRadius", 1e5, "path.minTurnRadius"},
      {"/path/rearAxleOffset", -3, "path.rearAxleOffset"},
      {"/path/carSize", {2, 300}, "path.carSize[1]"},
      {"/path/segments/0/poses/1/0", 9000, "path.segments[0].poses[1][0]"},
      {"/path/segments/0/poses/1/2", 5000, "path.segments[0].poses[1][2]"},
  };
  const nlohmann::json good = nlohmann::json::parse(GoodLevel());
  for (const OutOfRange& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    nlohmann::json bad = good;
    // Assigning through a pointer creates a missing member, so the clearance can be set although
    // the good level has none. Working on a fresh copy each round keeps every case to a single
    // fault.
    bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
    const LevelFileLoad load = LevelFile::Parse(bad.dump(), "level_012.json");
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.error.starts_with("[Levels] level_012.json: " + std::string(c.field) + " must be ")) << load.error;
  }
}

TEST(LevelFile, WriteThenParseGivesTheSameLevel) {
  const LevelFileLoad good = LevelFile::Parse(GoodLevel(), "good");
  ASSERT_TRUE(good.ok()) << good.error;
  LevelSettings level = *good.level;
  // Both characters have to be escaped in JSON; written raw, the quote would end the string early
  // and the second parse would fail.
  level.name = "Quote \" and backslash \\";
  // None of 0.1, 0.2 and 0.3 has an exact binary form, and the final comparison is of whole
  // levels, so the written digits must be enough to restore the same floats.
  level.barriers[0].color = {0.1f, 0.2f, 0.3f, 0.5f};
  level.spot.lines = BayLines::kLeft | BayLines::kFront;
  const LevelFileLoad again = LevelFile::Parse(LevelFile::Write(level), "again");
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(*again.level, level);
}

TEST(LevelCatalogue, KeepsTheCountWhenLevelsAreBadOrMissing) {
  ScratchFolder folder;
  folder.Write(LevelFile::FileName(0), GoodLevel());
  // The right field with the wrong type: text where a number is due gets the same message as a
  // wrong number.
  folder.Write(LevelFile::FileName(1), Replace(GoodLevel(), R"("format": 1)", R"("format": "one")"));
  // level_002.json is missing.
  folder.Write(LevelFile::FileName(3), GoodLevel());

  LogCapture log;
  const LevelCatalogue catalogue = LevelCatalogue::Load(folder.path(), 4);
  EXPECT_EQ(catalogue.count(), 4);
  ASSERT_EQ(catalogue.prefabs().Levels.size(), 4u);
  EXPECT_TRUE(catalogue.IsLoaded(0));
  EXPECT_FALSE(catalogue.IsLoaded(1));
  EXPECT_FALSE(catalogue.IsLoaded(2));
  EXPECT_TRUE(catalogue.IsLoaded(3));
  // Failed levels leave an empty slot instead of being removed, so the index of each later level
  // still matches its file. Users of the list have to expect null entries.
  EXPECT_EQ(catalogue.prefabs().Levels[1], nullptr);
  EXPECT_EQ(catalogue.prefabs().Levels[2], nullptr);
  // With four slots, 4 is the first index past the end; it and a negative index both give null.
  EXPECT_EQ(catalogue.settings(4), nullptr);
  EXPECT_EQ(catalogue.settings(-1), nullptr);
  ASSERT_EQ(catalogue.failures().size(), 2u);
  EXPECT_EQ(catalogue.failures()[0].index, 1);
  EXPECT_EQ(catalogue.failures()[1].index, 2);
  // One line per bad file, then what the game does about them.
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_NE(log.lines[0].find("level_001.json: format must be 1"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[1].find("level_002.json: cannot be opened"), std::string::npos) << log.lines[1];
  EXPECT_NE(log.lines[2].find("2 of 4 levels"), std::string::npos) << log.lines[2];
  // Messages count levels from 1 while file names count from 0, so level 1 here is level_000.json,
  // the first that loaded.
  EXPECT_NE(log.lines[2].find("level 1 is played in their place"), std::string::npos) << log.lines[2];

  // A good slot still builds a level the game can play.
  platform::TestWorld world;
  // Slot 3 is named Level 4 although only two levels loaded: the number comes from the slot, not
  // from the count of good files.
  platform::GameObject& root = world.engine().Instantiate(*catalogue.prefabs().Levels[3], {}, {});
  EXPECT_EQ(root.name(), "Level 4");
  EXPECT_EQ(root.transform().GetChild(0)->gameObject().name(), "SpawnPoint");
  EXPECT_NE(world.engine().FindWithTag("Finish_Point"), nullptr);
}

TEST(LevelCatalogue, NamesTheLevelsWhoseFilesGiveNone) {
  ScratchFolder folder;
  // 40 characters in 80 bytes: the limit counts characters.
  std::string longest, longestRead;
  for (int i = 0; i < 40; ++i) {
    // The doubled backslash puts the six-character escape into the file, and the parser turns it
    // into the two bytes appended to the other string. Forty of them make 80 bytes, which a limit
    // counted in bytes would refuse.
    longest += "\\u00e9";
    longestRead += "\xC3\xA9";
  }
  // The position in this list becomes the file index, so the second entry, whose name is empty,
  // falls back to Level 2.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {GoodLevel(), "Level 1"},
      {Replace(GoodLevel(), R"("format": 1,)", R"("format": 1, "name": "",)"), "Level 2"},
      {Replace(GoodLevel(), R"("format": 1,)", R"("format": 1, "name": "Backing up",)"), "Backing up"},
      {Replace(GoodLevel(), R"("format": 1,)", R"("format": 1, "name": ")" + longest + R"(",)"), longestRead},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) folder.Write(LevelFile::FileName(static_cast<int>(i)), cases[i].first);
  LogCapture log;
  const LevelCatalogue catalogue = LevelCatalogue::Load(folder.path(), static_cast<int>(cases.size()));
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(catalogue.IsLoaded(static_cast<int>(i))) << i;
    EXPECT_EQ(catalogue.settings(static_cast<int>(i))->name, cases[i].second);
  }
}

TEST(LevelCatalogue, SaysWhichLevelStandsInWhenTheFirstIsMissing) {
  struct Case {
    std::vector<bool> good;  ///< which of the files are readable
    const char* said;
  };
  // In the first case slots 0 and 1 are unreadable and slot 2 is good, so the message names level
  // 3. In the second nothing loads, and the message must not promise a replacement.
  for (const Case& c : {Case{{false, false, true}, "level 3 is played in their place"},
                        Case{{false, false}, "none loaded, so there is no level to play"}}) {
    SCOPED_TRACE(c.said);
    // Created anew in each round: both rounds use the same path, so the first folder must be
    // removed before the second is made, and its files do not carry over.
    ScratchFolder folder;
    for (std::size_t i = 0; i < c.good.size(); ++i) {
      folder.Write(LevelFile::FileName(static_cast<int>(i)), c.good[i] ? GoodLevel() : "{");
    }
    LogCapture log;
    const LevelCatalogue catalogue = LevelCatalogue::Load(folder.path(), static_cast<int>(c.good.size()));
    ASSERT_FALSE(log.lines.empty());
    // The summary comes after the lines about single files, so the last line is the one to
    // inspect; the check before it guards against an empty list.
    EXPECT_NE(log.lines.back().find(c.said), std::string::npos) << log.lines.back();
    EXPECT_EQ(log.lines.back().find("the first level"), std::string::npos) << log.lines.back();
  }
}

}  // namespace
