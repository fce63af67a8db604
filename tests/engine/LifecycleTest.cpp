/*
 * Checks the order in which component callbacks arrive by letting Recorder components write
 * labelled lines into one shared journal and comparing it with an expected list. Objects are made
 * either inside world.Build, which holds the callbacks back until the scene is complete, or
 * directly on the engine, where a component wakes as it is added. The tests then run frames or
 * switch objects on and off, and empty the journal between phases so that an expectation covers
 * one phase alone. The last test uses no journal and checks object lookup instead.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ObjectTemplate.h"
#include "platform/testing/TestWorld.h"
#include "tests/engine/Recorder.h"

using platform::GameObject;
using platform::TestWorld;
using Journal = Recorder::Journal;

namespace {

struct LifecycleFixture : ::testing::Test {
  TestWorld world;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();

  Recorder& Add(GameObject& object, const std::string& label) { return object.AddComponent<Recorder>(label, journal); }
  // Swapping with an empty local clears the journal in place, so the recorders keep writing to the
  // same shared object. What is not taken here turns up in the next expectation.
  Journal Take() {
    Journal taken;
    taken.swap(*journal);
    return taken;
  }
};

TEST_F(LifecycleFixture, SceneBuildCreatesEverythingBeforeAnythingStarts) {
  world.Build([&](platform::Engine& engine) {
    GameObject& parent = engine.CreateObject("parent");
    Add(parent, "a");
    GameObject& child = engine.CreateObject("child", &parent.transform());
    Add(child, "b");
    EXPECT_TRUE(journal->empty()) << "nothing wakes while the scene is being built";
  });
  EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

  // First frame at 1/60 s owes no physics step yet (0.02 s), so Start precedes Update.
  world.RunFrame();
  // Each phase goes through both objects before the next one begins, so b starts before a gets its
  // first update.
  EXPECT_EQ(Take(), (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

  // The second frame owes one physics step: it comes before the per-frame updates.
  world.RunFrame();
  EXPECT_EQ(Take(),
            (Journal{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// The GUI pass closes the frame's callbacks: after the late updates, each live component
// lays out, then every one draws; a switched-off component is left out.
TEST_F(LifecycleFixture, GuiPassRunsAfterTheLateUpdatesLayoutThenDraw) {
  Recorder* a = nullptr;
  Recorder* b = nullptr;
  Recorder* c = nullptr;
  world.Build([&](platform::Engine& engine) {
    a = &Add(engine.CreateObject("a"), "a");
    b = &Add(engine.CreateObject("b"), "b");
    c = &Add(engine.CreateObject("c"), "c");
  });
  world.RunFrame();
  Take();
  for (Recorder* r : {a, b, c}) r->recordGui = true;
  b->SetEnabled(false);
  // Throws away the b.OnDisable line written by the switch-off, leaving the second frame alone for
  // the check.
  Take();
  world.RunFrame();
  // The second frame owes a physics step.
  EXPECT_EQ(Take(), (Journal{"a.FixedUpdate", "c.FixedUpdate", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate",
                             "a.OnGUI layout", "c.OnGUI layout", "a.OnGUI draw", "c.OnGUI draw"}));
}

TEST_F(LifecycleFixture, DisableEnableAndRemovalOrder) {
  GameObject* parent = nullptr;
  Recorder* a = nullptr;
  world.Build([&](platform::Engine& engine) {
    parent = &engine.CreateObject("parent");
    a = &Add(*parent, "a");
    Add(engine.CreateObject("child", &parent->transform()), "b");
  });
  world.RunFrame();
  // Silences the updates of a but not those of b, so an update of the destroyed child would still
  // show in the removal check further down.
  a->recordUpdates = false;
  Take();

  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable"})) << "Awake and Start run once only";

  parent->SetActive(false);
  EXPECT_EQ(Take(), (Journal{"a.OnDisable", "b.OnDisable"})) << "hiding a parent disables its children";
  world.RunFrame();
  EXPECT_EQ(Take(), Journal{}) << "an inactive object gets no updates";
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Journal{"a.OnEnable", "b.OnEnable"}));

  // Made before the destroy because the raw parent pointer must not be followed once the frame has
  // removed the object.
  platform::Ref<GameObject> handle(parent);
  world.engine().Destroy(*parent);
  EXPECT_TRUE(handle) << "removal waits for the end of the frame";
  world.RunFrame();
  const Journal removal = Take();
  EXPECT_EQ(removal, (Journal{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}))
      << "a removed object gets no more updates, and each component is disabled before it is removed";
  EXPECT_FALSE(handle) << "the handle knows its object is gone";
  // Zero also covers the child, which goes with its parent.
  EXPECT_EQ(world.engine().objectCount(), 0u);
}

TEST_F(LifecycleFixture, ObjectBuiltInactiveWakesWhenFirstShown) {
  GameObject* hidden = nullptr;
  world.Build([&](platform::Engine& engine) {
    hidden = &engine.CreateObject("hidden");
    hidden->SetActive(false);
    Add(*hidden, "h");
  });
  world.RunFrames(3);
  EXPECT_EQ(Take(), Journal{}) << "an inactive object's components are not even created";
  hidden->SetActive(true);
  world.RunFrame();
  // Three frames make 0.05 s: two physics steps and 0.01 s left over. The fourth raises that to
  // about 0.027 s, so one FixedUpdate falls between Start and Update.
  EXPECT_EQ(Take(), (Journal{"h.Awake", "h.OnEnable", "h.Start", "h.FixedUpdate", "h.Update", "h.LateUpdate"}));
}

TEST_F(LifecycleFixture, ComponentAddedDuringAFrameStartsNextFrame) {
  GameObject& host = world.engine().CreateObject("host");
  world.RunFrame();
  Add(host, "late");
  EXPECT_EQ(Take(), (Journal{"late.Awake", "late.OnEnable"})) << "outside a build a component wakes at once";
  world.RunFrame();
  EXPECT_EQ(Take().front(), "late.Start");
}

TEST_F(LifecycleFixture, TemplateCopyWakesAfterItsRecipeSetItUp) {
  auto recipe = platform::ObjectTemplate::Make("car", [this](GameObject& root) {
    Recorder& recorder = Add(root, "root");
    recorder.recordUpdates = false;  // set by the recipe before Awake
    Add(root.engine().CreateObject("wheel", &root.transform()), "wheel").recordUpdates = false;
  });
  GameObject& copy = world.engine().Instantiate(*recipe, {1, 2, 3}, core::Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Take(), (Journal{"root.Awake", "root.OnEnable", "wheel.Awake", "wheel.OnEnable"}));
  EXPECT_EQ(copy.name(), "car");
  EXPECT_EQ(copy.transform().position(), (core::Vector3{1, 2, 3}));
  // Stops the test on a wrong count, since the next line follows the pointer to child 0.
  ASSERT_EQ(copy.transform().childCount(), 1);
  EXPECT_EQ(copy.transform().GetChild(0)->gameObject().name(), "wheel");
}

TEST(EngineObjects, FindByTagAndNameSkipsHiddenAndRemovedObjects) {
  TestWorld world;
  platform::Engine& engine = world.engine();
  GameObject& spot = engine.CreateObject("Spot");
  spot.SetTag("Finish_Point");
  GameObject& hiddenSpot = engine.CreateObject("HiddenSpot");
  hiddenSpot.SetTag("Finish_Point");
  hiddenSpot.SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Finish_Point"), &spot);
  // The count is what proves that the hidden object is skipped; FindWithTag could return spot
  // merely because it was made first.
  EXPECT_EQ(engine.FindGameObjectsWithTag("Finish_Point").size(), 1u);
  EXPECT_EQ(engine.Find("Spot"), &spot);
  EXPECT_EQ(engine.Find("HiddenSpot"), nullptr);
  engine.Destroy(spot);
  // No frame has run since Destroy, so the object still exists and the lookup itself has to pass
  // over it. That is also why spot can still be used below.
  EXPECT_EQ(engine.FindWithTag("Finish_Point"), nullptr) << "an object on its way out is not found";
  spot.SetLayer(40);
  EXPECT_EQ(spot.layer(), 0) << "layers outside 0..31 are refused";
}

}  // namespace
