/*
 * Checks how scene loads play out over frames: a request hands back an operation that is still
 * pending, the swap happens when the frame runs, and a refused index shows up in the failed flag
 * and the log. The fixture registers three scenes, each building one root with a journalling
 * Recorder and a Reloader, so tests can tell from the shared journal and the root names what was
 * torn down and built. No scene is active until a test loads one and runs a frame.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"
#include "tests/engine/Recorder.h"

using platform::Engine;
using platform::GameObject;
using platform::TestWorld;
using Journal = Recorder::Journal;

namespace {

/// Waits 3 s of game time, then loads the scene `offset` build indices away, as the play
/// scene does when it reloads itself or goes back to the menu.
class Reloader : public platform::Component {
 public:
  // Far longer than the 3 s the test lets pass, so this routine can leave the engine's list only
  // by being ended with its scene.
  platform::Routine LongWait() { co_await platform::WaitForSeconds{100}; }
  // The argument is an offset added to the active index, which is read after the wait: from scene
  // 2, 0 asks for 2 again and -1 asks for 1.
  platform::Routine DelayedLoading(int sceneIndex) {
    co_await platform::WaitForSeconds{3};
    (void)engine().LoadSceneAsync(engine().activeScene().buildIndex() + sceneIndex);
  }
};

struct SceneFixture : ::testing::Test {
  // Declared before the world, so the world is destroyed first and this journal is still there
  // during its teardown.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::unique_ptr<TestWorld> world;

  void SetUp() override {
    platform::EngineConfig config;
    for (int index = 0; index < 3; ++index) {
      // The builder runs later, when its scene loads, so the loop's index has to be captured by
      // value.
      config.scenes.Register(index, "scene" + std::to_string(index), [this, index](Engine& engine) {
        GameObject& root = engine.CreateObject("root" + std::to_string(index));
        root.AddComponent<Recorder>("s" + std::to_string(index), journal).recordUpdates = false;
        root.AddComponent<Reloader>();
      });
    }
    world = std::make_unique<TestWorld>(std::move(config));
  }
};

TEST_F(SceneFixture, LoadsReplaceTheSceneAtTheFrameBoundary) {
  Engine& engine = world->engine();
  auto load = engine.LoadSceneAsync(2);
  EXPECT_FALSE(load->isDone) << "loads are asynchronous";
  world->RunFrame();
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine.activeScene().buildIndex(), 2);
  ASSERT_NE(engine.Find("root2"), nullptr);

  // Drops what loading scene 2 wrote, so the exact comparison below covers the second frame alone.
  journal->clear();
  (void)engine.LoadSceneAsync(engine.activeScene().buildIndex() - 1);
  EXPECT_NE(engine.Find("root2"), nullptr) << "the old scene stays until the frame ends";
  world->RunFrame();
  EXPECT_EQ(engine.Find("root2"), nullptr);
  EXPECT_NE(engine.Find("root1"), nullptr);
  // Scene 2 loaded at the end of the first frame and starts in this one, before it goes.
  EXPECT_EQ(*journal, (Journal{"s2.Start", "s2.OnDisable", "s2.OnDestroy", "s1.Awake", "s1.OnEnable"}));
}

TEST_F(SceneFixture, ReloadEndsRoutinesAndObjectsButKeepsKeptObjects) {
  Engine& engine = world->engine();
  (void)engine.LoadSceneAsync(2);
  world->RunFrame();

  GameObject& coordinator = engine.CreateObject("AdCoordinator");
  engine.DontDestroyOnLoad(coordinator);
  platform::Ref<GameObject> kept(coordinator);

  GameObject* root = engine.Find("root2");
  // A Ref turns false once its object is gone. The raw root and reloader pointers do not, so they
  // must not be used after the reload.
  platform::Ref<GameObject> oldRoot(root);
  Reloader* reloader = root->GetComponent<Reloader>();
  reloader->StartRoutine(reloader->DelayedLoading(0));
  reloader->StartRoutine(reloader->DelayedLoading(-1));  // would go to the menu later, but...
  reloader->StartRoutine(reloader->LongWait());
  EXPECT_EQ(engine.routines().size(), 3u);

  // Both 3 s waits end in the same frame while scene 2 is still active, so the requests are for 2
  // + 0 = 2 and 2 - 1 = 1. The first is carried out at the end of this frame and the second stays
  // pending.
  world->AdvanceGameTime(3.0);
  EXPECT_FALSE(oldRoot) << "the reload removed the old scene's objects";
  EXPECT_EQ(engine.activeScene().buildIndex(), 2) << "the first load of the frame replaces the scene";
  EXPECT_EQ(engine.routines().size(), 0u) << "the old scene's routines went with it";
  EXPECT_TRUE(kept) << "objects kept across loads survive";
  EXPECT_EQ(engine.Find("AdCoordinator"), kept.get());

  // ...a load requested in the same frame still follows, one frame later.
  world->RunFrame();
  EXPECT_EQ(engine.activeScene().buildIndex(), 1);
  EXPECT_TRUE(kept);
}

TEST_F(SceneFixture, UnknownBuildIndexIsRefusedWithALogLine) {
  auto load = world->engine().LoadSceneAsync(7);
  EXPECT_TRUE(load->failed);
  world->RunFrame();
  EXPECT_EQ(world->engine().activeScene().buildIndex(), platform::Scene::kNoSceneIndex);
  ASSERT_FALSE(world->logLines().empty());
  EXPECT_NE(world->logLines().back().find("build index 7"), std::string::npos);
}

}  // namespace
