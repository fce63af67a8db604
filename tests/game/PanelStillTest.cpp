#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/PanelStill.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/testing/TestWorld.h"

namespace {

using Pass = platform::RenderFrame::CameraPass;

/// The play scene on the null renderer, which keeps every frame's camera passes to read.
struct StillFixture {
  std::unique_ptr<platform::TestWorld> world;

  explicit StillFixture(int width = 1280, int height = 720) {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    world->engine().screen().Resize(width, height);
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);  // loads, then starts
  }
  GameManager& level() { return *GameManager::instance; }
  PanelStill& still() { return *world->engine().Find("PanelStill")->GetComponent<PanelStill>(); }
  const platform::RenderFrame& frame() {
    return dynamic_cast<platform::NullRenderer&>(world->engine().renderer()).lastFrame();
  }
  /// The last frame's pass into `target` (null: the screen's), or null.
  const Pass* PassInto(const platform::RenderTexture* target) {
    for (const Pass& pass : frame().cameras) {
      if (pass.target == target) return &pass;
    }
    return nullptr;
  }
  /// The mesh renderers under an object, to find in a frame (by address only: the frame
  /// may outlive them).
  static std::vector<const platform::MeshRenderer*> MeshesUnder(const platform::GameObject& object) {
    std::vector<const platform::MeshRenderer*> found;
    for (const auto* mesh : object.GetComponentsInChildren<platform::MeshRenderer>()) found.push_back(mesh);
    return found;
  }
  /// How many of `meshes` the pass drew.
  int Drawn(const Pass& pass, const std::vector<const platform::MeshRenderer*>& meshes) {
    int count = 0;
    for (const auto* list : {&pass.opaque, &pass.transparent}) {
      const auto& draws = list == &pass.opaque ? frame().opaque : frame().transparent;
      for (const std::uint32_t i : *list)
        count += static_cast<int>(std::count(meshes.begin(), meshes.end(), draws[i].renderer));
    }
    return count;
  }
  /// Plays until the parking bar completes the level; the last frame run is the one the
  /// panel showed in.
  void Win() {
    level().StartFillingParkingBar();
    while (!level().IsGameCompleted()) world->RunFrame();
  }
  /// Two hits' worth: the revive offer, then its decline once the button shows. The last
  /// frame run is the one the fail panel showed in.
  void ReviveOfferThenDecline() {
    level().ShowRevivePanel();
    world->AdvanceGameTime(4.5);
    world->Press(*world->engine().Find("NoThanksButton"));
  }
};

enum class Outcome { Win, Fail };

struct StillCase {
  const char* name;
  Outcome outcome;
  int width, height;
};

class StillOfTheMoment : public ::testing::TestWithParam<StillCase> {};

// The level and the car are removed at the end of the frame the panel shows in; the still
// drawn in that frame has every one of their meshes, taken from the camera the player was
// looking through, and the screen shows it instead of the emptied course from then on.
TEST_P(StillOfTheMoment, IsTakenBeforeTheLevelAndTheCarGoAndHeldAfter) {
  const StillCase& c = GetParam();
  StillFixture play(c.width, c.height);
  const auto car = StillFixture::MeshesUnder(*play.level().Player());
  const auto course = StillFixture::MeshesUnder(*play.level().LevelObject());
  const platform::Camera* seen = play.level().RigCamera(play.level().CurrentCamera());
  // What the player sees of them the frame before (a bay's glow may be out).
  const int carShown = play.Drawn(*play.PassInto(nullptr), car);
  const int courseShown = play.Drawn(*play.PassInto(nullptr), course);
  ASSERT_GT(carShown, 0);
  ASSERT_GT(courseShown, 0);

  if (c.outcome == Outcome::Win) {
    play.Win();
  } else {
    // The still is taken as the revive offer shows; the car is still on the course then.
    play.level().ShowRevivePanel();
    play.world->RunFrame();
  }
  ASSERT_TRUE(play.still().IsShown());
  const std::shared_ptr<platform::RenderTexture> still = play.still().still();
  ASSERT_NE(still, nullptr);
  EXPECT_NEAR(still->aspect(), static_cast<float>(c.width) / static_cast<float>(c.height), 0.01f)
      << "the screen's shape, landscape or portrait";
  EXPECT_LE(still->width(), c.width);
  const Pass* taken = play.PassInto(still.get());
  ASSERT_NE(taken, nullptr) << "the still is drawn in the frame its panel shows";
  EXPECT_EQ(play.Drawn(*taken, car), carShown) << "every part of the car is in it";
  EXPECT_GE(play.Drawn(*taken, course), courseShown) << "and the whole course";
  EXPECT_LT((taken->eye - seen->transform().position()).magnitude(), 1e-4f) << "seen through the player's camera";
  EXPECT_LT((taken->eye - play.PassInto(nullptr)->eye).magnitude(), 1e-4f);

  if (c.outcome == Outcome::Fail) play.ReviveOfferThenDecline();
  play.world->RunFrames(5);
  EXPECT_EQ(play.level().Player(), nullptr);
  EXPECT_EQ(play.level().LevelObject(), nullptr);
  EXPECT_EQ(play.PassInto(still.get()), nullptr) << "the still is not drawn again: the course has gone";
  EXPECT_EQ(play.still().still(), still) << "the decline keeps the still the offer stood on";
  const Pass* screen = play.PassInto(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->backdrop, still.get()) << "the screen shows the still in place of the sky";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StillOfTheMoment,
                         ::testing::Values(StillCase{"WinLandscape", Outcome::Win, 1280, 720},
                                           StillCase{"WinPortrait", Outcome::Win, 720, 1280},
                                           StillCase{"FailLandscape", Outcome::Fail, 1280, 720},
                                           StillCase{"FailPortrait", Outcome::Fail, 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

// Behind every panel only the still and the effects show: the victory confetti goes on
// falling over it, and nothing of the live course (which goes on under a revive offer).
TEST(PanelStill, OnlyTheEffectsAreDrawnOverTheStill) {
  StillFixture play;
  play.Win();
  play.world->AdvanceGameTime(0.5);  // the confetti's first burst is in the air
  const Pass* screen = play.PassInto(nullptr);
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->opaque.empty() && screen->transparent.empty()) << "the confetti shows over the still";
  for (const std::uint32_t i : screen->opaque)
    EXPECT_EQ(play.frame().opaque[i].layer, platform::Layers::kTransparentFX);
  for (const std::uint32_t i : screen->transparent) {
    EXPECT_EQ(play.frame().transparent[i].layer, platform::Layers::kTransparentFX);
  }

  StillFixture revive;
  const auto car = StillFixture::MeshesUnder(*revive.level().Player());
  revive.level().ShowRevivePanel();
  revive.world->RunFrames(3);
  ASSERT_NE(revive.level().Player(), nullptr) << "the car is still there under the offer";
  EXPECT_EQ(revive.Drawn(*revive.PassInto(nullptr), car), 0) << "but the screen shows it only in the still";
}

// A revive takes the player back to the live view; the next offer takes a new still into
// the same texture, and the next level lets the old one go for one of its own, made at load.
TEST(PanelStill, GoesWithItsPanelAndIsNotKeptAcrossLevels) {
  StillFixture play;
  const platform::Camera* seen = play.level().RigCamera(play.level().CurrentCamera());
  const std::uint32_t liveMask = seen->cullingMask;
  play.level().ShowRevivePanel();
  play.world->RunFrame();
  const std::weak_ptr<platform::RenderTexture> first = play.still().still();
  play.level().GiveReiveReward();
  play.world->RunFrame();
  EXPECT_FALSE(play.still().IsShown());
  EXPECT_EQ(play.PassInto(nullptr)->backdrop, nullptr) << "the revived car drives on in the live view";
  EXPECT_EQ(seen->cullingMask, liveMask);

  play.level().ShowRevivePanel();
  play.world->RunFrame();
  ASSERT_NE(play.PassInto(first.lock().get()), nullptr) << "a second offer takes a still of its own moment";
  EXPECT_EQ(play.still().still(), first.lock()) << "into the one texture";

  play.ReviveOfferThenDecline();
  play.world->AdvanceGameTime(1.0);  // the fail panel has popped in
  play.world->Press(*play.world->engine().Find("FailedReplayButton"));
  play.world->AdvanceGameTime(3.5);
  play.world->RunFrames(2);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  ASSERT_NE(play.level().Player(), nullptr) << "the level has loaded again";
  for (const Pass& pass : play.frame().cameras) EXPECT_EQ(pass.backdrop, nullptr);
  EXPECT_TRUE(first.expired()) << "the last level's still went with it";
  ASSERT_NE(play.still().still(), nullptr) << "the new level's is made with it";
  EXPECT_FALSE(play.still().IsShown());
  for (const Pass& pass : play.frame().cameras) EXPECT_NE(pass.target, play.still().still().get()) << "nor drawn";
}

}  // namespace
