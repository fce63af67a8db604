#include <gtest/gtest.h>

#include "app/GameScenes.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/ObjectTemplate.h"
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

namespace {

// A level that failed to load leaves a hole in the catalogue; the controller plays level 1
// instead of crashing.
TEST(LevelFallback, AMissingLevelPlaysLevelOne) {
  platform::TestWorld world;
  core::LevelPrefabs levels;
  int built = 0;
  levels.Levels.push_back(platform::ObjectTemplate::Make("Level 1", [&built](platform::GameObject& root) {
    ++built;
    root.engine().CreateObject("SpawnPoint", &root.transform());
  }));
  levels.Levels.push_back(nullptr);
  world.store().SetInt("currentlevel", 1);
  world.Build([&](platform::Engine& engine) {
    auto& level = engine.CreateObject("GameManager").AddComponent<GameManager>();
    level.levels = &levels;
  });
  world.RunFrame();
  EXPECT_EQ(GameManager::instance->CurrentLevel(), 0);
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(world.Logged("[Level] level 2 could not be loaded; playing level 1 instead"));
  EXPECT_EQ(world.store().GetInt("currentlevel"), 1) << "the saved level is left alone";
}

}  // namespace
