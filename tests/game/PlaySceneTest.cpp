#include <gtest/gtest.h>

#include "app/GameScenes.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/render/Camera.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Text.h"
#include "vehicle/SimpleCarController.h"

namespace {

/// The game's own scene table with the play scene loaded, as a level button would.
struct PlaySceneFixture : ::testing::Test {
  std::unique_ptr<platform::TestWorld> world;

  void Load() {
    platform::EngineConfig config;
    config.scenes = GameScenes();
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);  // loads, then starts
  }
  GameManager& level() { return *GameManager::instance; }
  platform::KeyValueStore& store() { return world->store(); }
  platform::Camera* CameraOf(int index) { return level().cameras.at(index)->GetComponent<platform::Camera>(); }
};

TEST_F(PlaySceneFixture, FreshInstallPlaysLevelOneWithCarZeroAndCameraZero) {
  Load();
  EXPECT_EQ(level().CurrentLevel(), 0);
  EXPECT_EQ(level().levelNoTxt->text, "Level 1");
  ASSERT_NE(level().Player(), nullptr);
  EXPECT_EQ(SimpleCarController::instance.get(), level().Player()->GetComponent<SimpleCarController>());
  const platform::GameObject* spawn = &level().LevelObject()->transform().GetChild(0)->gameObject();
  EXPECT_EQ(level().Player()->transform().position(), spawn->transform().position());
  EXPECT_TRUE(store().HasKey("currentCamera"));
  EXPECT_EQ(store().GetInt("currentCamera"), 0);
  EXPECT_TRUE(CameraOf(0)->enabled());
  EXPECT_FALSE(CameraOf(1)->enabled());
  platform::GameObject* spot = world->engine().FindWithTag("Finish_Point");
  ASSERT_NE(spot, nullptr);
  EXPECT_TRUE(level().arrowIndicator->activeSelf());
  EXPECT_EQ(level().arrowIndicator->transform().position(), spot->transform().position());
  EXPECT_FALSE(level().fireworkParticleObj->activeSelf());
}

}  // namespace
