#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/GuidePath.h"
#include "level/ParkingSensors.h"
#include "level/SensorBeepTiming.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "shell/AudioManager.h"
#include "shell/SettingSwitch.h"
#include "vehicle/SimpleCarController.h"

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

// Silence out of reach, then beeps that quicken by the same step for every metre nearer,
// then the held tone.
TEST(SensorBeepTiming, TheIntervalFallsWithTheDistanceToAHeldTone) {
  struct Case {
    float distance, interval;
  };
  const Case cases[] = {{kNone, SensorBeepTiming::kSilent},
                        {std::nanf(""), SensorBeepTiming::kSilent},
                        {2.6f, SensorBeepTiming::kSilent},
                        {2.5f, 0.6f},
                        {1.4f, 0.36f},
                        {0.3f, 0.12f},
                        {0.29f, 0.0f},
                        {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(SensorBeepTiming::Interval(c.distance), c.interval, 1e-5f);
  }
  float previous = SensorBeepTiming::Interval(SensorBeepTiming::kRange);
  for (float d = SensorBeepTiming::kRange; d >= SensorBeepTiming::kContinuous; d -= 0.05f) {
    const float interval = SensorBeepTiming::Interval(d);
    EXPECT_LE(interval, previous) << d;
    EXPECT_GT(interval, 0) << d;
    previous = interval;
  }
}

// Straight wheels draw straight lines; turned wheels bend the path the way they point, on
// the circle of radius wheelbase / tan(steer) round a centre on the rear axle's line.
TEST(GuidePath, TheCurvatureFollowsTheSteeringAngle) {
  struct Case {
    float wheelbase, steer, curvature;
  };
  const Case cases[] = {{2.45f, 0, 0},
                        {2.45f, 35, std::tan(35 * core::Mathf::Deg2Rad) / 2.45f},
                        {2.45f, -35, -std::tan(35 * core::Mathf::Deg2Rad) / 2.45f},
                        {1.9f, 20, std::tan(20 * core::Mathf::Deg2Rad) / 1.9f},
                        {0, 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steer);
    const float k = GuidePath::Curvature(c.wheelbase, c.steer);
    EXPECT_NEAR(k, c.curvature, 1e-5f);
    const core::Vector3 far = GuidePath::Point(k, 3, 0);
    if (c.curvature == 0) {
      EXPECT_NEAR(far.x, 0, 1e-5f);
      EXPECT_NEAR(far.z, -3, 1e-5f);
      EXPECT_NEAR(GuidePath::Point(k, 3, 0.8f).x, 0.8f, 1e-5f) << "the side lines stay parallel";
      continue;
    }
    EXPECT_EQ(far.x > 0, c.steer > 0) << "the rear swings the way the wheels point";
    EXPECT_LT(far.z, 0) << "and goes backwards";
    // A quarter of the circle ends level with its centre, a radius behind the axle.
    const float radius = 1 / k;
    const core::Vector3 quarter = GuidePath::Point(k, std::abs(radius) * core::Mathf::PI / 2, 0);
    EXPECT_NEAR(quarter.x, radius, 1e-4f);
    EXPECT_NEAR(quarter.z, -std::abs(radius), 1e-4f);
    // A line at the side keeps its distance from that centre: the inner line turns tighter.
    const core::Vector3 centre{radius, 0, 0};
    for (float back : {0.5f, 2.0f, 4.0f}) {
      EXPECT_NEAR((GuidePath::Point(k, back, 0.8f) - centre).magnitude(), std::abs(radius - 0.8f), 1e-4f) << back;
    }
  }
}

/// Level 1 in the game's own play scene, a wall the test puts behind the car, and the
/// player's gear button.
struct ParkingSensorsFixture : ::testing::Test {
  std::unique_ptr<platform::TestWorld> world;
  platform::GameObject* wall = nullptr;

  void Load(const std::function<void(platform::KeyValueStore&)>& seed = {}) {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world.reset();
    world = std::make_unique<platform::TestWorld>(std::move(config));
    if (seed) seed(world->store());
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);
    ASSERT_NE(SimpleCarController::instance.get(), nullptr);
    world->RunFrames(60);  // the car settles on its wheels
  }
  /// The play scene again on the same save, as the replay button does.
  void Reload() {
    wall = nullptr;  // it goes with the scene
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(62);
  }
  platform::GameObject& Named(const std::string& name) {
    for (const auto& object : world->engine().objects()) {
      if (object->name() == name && !object->IsDestroying()) return *object;
    }
    throw std::runtime_error("no object " + name);
  }
  SimpleCarController& car() { return *SimpleCarController::instance; }
  ParkingSensors& sensors() { return *Named("ParkingSensors").GetComponent<ParkingSensors>(); }
  bool TonePlaying() {
    for (const Sounds& sound : Named("SoundBank").GetComponent<AudioManager>()->sounds) {
      if (sound.name == "sensorTone") return sound._audioSource && sound._audioSource->isPlaying();
    }
    ADD_FAILURE() << "the bank has the sensors' tone";
    return false;
  }
  /// Puts a barrier wall across the car's path, `gap` metres behind its rear bumper.
  void WallBehind(float gap) {
    platform::GameObject& body = Named("Body");
    const auto& box = *body.GetComponent<platform::BoxCollider>();
    const float rear = body.transform().localPosition().z + box.center.z - box.size.z / 2;
    if (!wall) {
      wall = &world->engine().CreateObject("TestWall");
      wall->SetTag("Barrier");
      wall->AddComponent<platform::BoxCollider>().size = {6, 1.5f, 0.4f};
    }
    const platform::Transform& root = car().transform();
    wall->transform().SetPositionAndRotation(root.TransformPoint({0, 0.75f, rear - gap - 0.2f}), root.rotation());
    world->RunFrames(3);  // the physics world sees it from its next step
  }
  /// Beeps heard over `seconds` of play.
  int BeepsOver(float seconds) {
    const int before = sensors().beepCount();
    world->RunFrames(static_cast<int>(std::lround(seconds * 60)));
    return sensors().beepCount() - before;
  }
  int ShownMarks(const std::vector<platform::Image*>& marks) {
    int shown = 0;
    for (const platform::Image* mark : marks) shown += mark->gameObject().activeInHierarchy() ? 1 : 0;
    return shown;
  }
};

// In reverse the beeps come as often as the distance says; in forward gear never; up close
// the tone holds, and it stops when the car goes back to forward.
TEST_F(ParkingSensorsFixture, BeepsQuickenAsTheRearNearsABarrierOnlyInReverse) {
  Load();
  WallBehind(1.4f);
  EXPECT_EQ(sensors().nearestBarrier(), kNone) << "forward gear: the sensors sleep";
  EXPECT_EQ(BeepsOver(3), 0);

  world->Press(Named("GearButton"));
  ASSERT_FALSE(car().IsForwardGear());
  struct Case {
    float gap;
    int beeps;  // in 3.6 s: one at once, then one per interval
  };
  for (const Case& c : {Case{2.2f, 7}, Case{1.4f, 10}, Case{0.6f, 18}, Case{3.5f, 0}}) {
    SCOPED_TRACE(c.gap);
    WallBehind(c.gap);
    if (c.beeps > 0) {
      EXPECT_NEAR(sensors().nearestBarrier(), c.gap, 0.05f);
    }
    EXPECT_NEAR(BeepsOver(3.6f), c.beeps, 1);
    EXPECT_FALSE(TonePlaying());
  }
  // Paused, the sensors hush; back in play they beep again.
  WallBehind(1.4f);
  world->Press(Named("PauseButton"));
  EXPECT_EQ(BeepsOver(2), 0);
  world->Press(Named("ResumeButton"));
  EXPECT_GT(BeepsOver(2), 3);

  WallBehind(0.2f);
  EXPECT_TRUE(sensors().toneOn());
  EXPECT_TRUE(TonePlaying());
  EXPECT_EQ(BeepsOver(1), 0) << "the held tone, not beeps";

  world->Press(Named("GearButton"));
  world->RunFrame();
  EXPECT_FALSE(TonePlaying());
  EXPECT_EQ(BeepsOver(2), 0);
}

// The rear view's marks: arcs and guide lines in reverse, the guide lines' far end swinging
// the way the car will go. The rear camera looks back, so the car's right is the picture's
// left.
TEST_F(ParkingSensorsFixture, TheGuideLinesBendWithTheSteeringInTheRearView) {
  Load([](platform::KeyValueStore& store) { store.SetInt("controlType", 0); });  // left and right buttons
  WallBehind(1.6f);
  ParkingSensors& aids = sensors();
  EXPECT_EQ(ShownMarks(aids.guideMarks) + ShownMarks(aids.arcMarks), 0) << "no rear view in forward gear";
  world->Press(Named("GearButton"));
  world->RunFrame();
  EXPECT_GT(ShownMarks(aids.arcMarks), ParkingSensors::kArcSegments * 2);
  const auto farEnd = [&] {
    // The mean of the two lines' last shown segments, across the picture.
    float sum = 0;
    int count = 0;
    for (int side = 0; side < 2; ++side) {
      for (int i = ParkingSensors::kGuideSegments - 1; i >= 0; --i) {
        const platform::Image& mark =
            *aids.guideMarks[static_cast<std::size_t>(side * ParkingSensors::kGuideSegments + i)];
        if (!mark.gameObject().activeSelf()) continue;
        sum += mark.gameObject().GetComponent<platform::UiRect>()->anchoredPosition.x;
        ++count;
        break;
      }
    }
    EXPECT_EQ(count, 2) << "both lines show";
    return count ? sum / static_cast<float>(count) : 0.0f;
  };
  EXPECT_NEAR(farEnd(), 0, 3) << "straight wheels: the lines run straight back";

  world->Hold(Named("SteerRight"));
  world->RunFrames(30);
  EXPECT_GT(car().steeringAngle, 10);
  EXPECT_LT(farEnd(), -20) << "steering right swings the rear right: the picture's left";
  world->Release(Named("SteerRight"));
  world->Hold(Named("SteerLeft"));
  world->RunFrames(30);
  EXPECT_GT(farEnd(), 20);
  world->Release(Named("SteerLeft"));

  // And the car goes where the lines said: backing with the wheels right takes the rear to
  // the right of where it started.
  wall->SetActive(false);
  const platform::Transform& root = car().transform();
  const core::Vector3 start = root.position();
  const core::Quaternion facing = root.rotation();
  world->Hold(Named("SteerRight"));
  world->Hold(Named("ReverseGasPedal"), 1);
  world->RunFrames(90);
  world->Release(Named("ReverseGasPedal"), 1);
  world->Release(Named("SteerRight"));
  const core::Vector3 moved = core::Quaternion::Inverse(facing) * (root.position() - start);
  EXPECT_LT(moved.z, -0.5f) << "it backed";
  EXPECT_GT(moved.x, 0.05f) << "to its right";
}

// Both switches default on, turn their aid off at once from the settings panel, and stay off
// in the next level.
TEST_F(ParkingSensorsFixture, TheSettingsSwitchesTurnEachAidOffAndPersist) {
  Load();
  EXPECT_TRUE(Named("SensorsSwitch").GetComponent<SettingSwitch>()->IsOn());
  EXPECT_TRUE(Named("GuideLinesSwitch").GetComponent<SettingSwitch>()->IsOn());
  WallBehind(1.0f);
  world->Press(Named("GearButton"));
  world->RunFrame();
  EXPECT_GT(ShownMarks(sensors().guideMarks), 0);
  EXPECT_GT(ShownMarks(sensors().arcMarks), 0);
  EXPECT_GT(BeepsOver(1), 0);

  world->Press(Named("SettingsButton"));
  world->Press(Named("SensorsSwitch"));
  EXPECT_EQ(world->store().GetInt("parkingSensors"), 0);
  world->RunFrame();
  EXPECT_EQ(BeepsOver(2), 0);
  EXPECT_EQ(ShownMarks(sensors().arcMarks), 0);
  EXPECT_GT(ShownMarks(sensors().guideMarks), 0) << "the guide lines have their own switch";
  world->Press(Named("GuideLinesSwitch"));
  EXPECT_EQ(world->store().GetInt("guideLines"), 0);
  world->RunFrame();
  EXPECT_EQ(ShownMarks(sensors().guideMarks), 0);

  // The level again: both still off, in the panel and in reverse.
  Reload();
  EXPECT_FALSE(Named("SensorsSwitch").GetComponent<SettingSwitch>()->IsOn());
  EXPECT_FALSE(Named("GuideLinesSwitch").GetComponent<SettingSwitch>()->IsOn());
  WallBehind(1.0f);
  world->Press(Named("GearButton"));
  EXPECT_EQ(BeepsOver(2), 0);
  EXPECT_EQ(ShownMarks(sensors().guideMarks) + ShownMarks(sensors().arcMarks), 0);
}

}  // namespace
