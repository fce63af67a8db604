#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/GameScenes.h"
#include "level/BayGlow.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/LevelMeshes.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"

namespace {

using core::Vector3;
using platform::Color;

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}
float Brightness(Color c) { return c.r + c.g + c.b; }

BarrierSettings Barrier(BarrierKind kind, Vector3 size, Color color) {
  BarrierSettings barrier;
  barrier.kind = kind;
  barrier.size = size;
  barrier.color = color;
  return barrier;
}

// Each painted barrier carries its own colours and stays inside the box the car collides
// with, so what the player sees is what the car hits.
TEST(CoursePaint, BarrierMeshesArePaintedAndStayInsideTheirColliders) {
  const Color orange{0.95f, 0.45f, 0.1f, 1}, concrete{0.78f, 0.76f, 0.72f, 1}, kerbWhite{0.86f, 0.86f, 0.84f, 1};
  const std::vector<BarrierSettings> barriers = {
      Barrier(BarrierKind::Cone, {0.5f, 0.75f, 0.5f}, orange),
      Barrier(BarrierKind::Wall, {0.3f, 1.2f, 6.0f}, concrete),
      Barrier(BarrierKind::Wall, {5.0f, 1.0f, 0.2f}, concrete),
      Barrier(BarrierKind::Kerb, {0.3f, 0.15f, 4.0f}, kerbWhite),
      Barrier(BarrierKind::Kerb, {3.9f, 0.15f, 0.3f}, kerbWhite),
  };
  LevelMeshes meshes;
  for (const BarrierSettings& barrier : barriers) {
    SCOPED_TRACE(static_cast<int>(barrier.kind));
    const auto mesh = meshes.Barrier(barrier);
    ASSERT_TRUE(mesh->IsValid());
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size()) << "painted in its vertex colours";
    EXPECT_EQ(LevelMeshes::Tint(barrier), Color::white()) << "the renderer must not tint the paint";
    const Vector3 half = barrier.size * 0.5f;
    for (const Vector3& v : mesh->vertices) {
      ASSERT_LE(std::abs(v.x), half.x + 1e-4f);
      ASSERT_LE(std::abs(v.z), half.z + 1e-4f);
      ASSERT_GE(v.y, -1e-4f);
      ASSERT_LE(v.y, barrier.size.y + 1e-4f);
    }
    const auto has = [&](Color c) {
      return std::any_of(mesh->colors.begin(), mesh->colors.end(), [&](Color m) { return Near(m, c); });
    };
    switch (barrier.kind) {
      case BarrierKind::Cone:
        EXPECT_TRUE(has(orange));
        EXPECT_TRUE(has(LevelMeshes::kReflectiveWhite)) << "the reflective band";
        break;
      case BarrierKind::Kerb: {
        const auto red = std::count_if(mesh->colors.begin(), mesh->colors.end(),
                                       [](Color c) { return Near(c, LevelMeshes::kKerbRed); });
        const auto white =
            std::count_if(mesh->colors.begin(), mesh->colors.end(), [&](Color c) { return Near(c, kerbWhite); });
        EXPECT_GT(red, 0);
        EXPECT_GT(white, 0);
        EXPECT_EQ(static_cast<std::size_t>(red + white), mesh->colors.size()) << "red and white only";
        break;
      }
      default: {
        // The coping along the top reads lighter than the wall's face at its foot.
        float top = 0, foot = 0;
        for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
          if (mesh->vertices[i].y >= barrier.size.y - 1e-4f) top = std::max(top, Brightness(mesh->colors[i]));
          if (mesh->vertices[i].y <= 1e-4f) foot = std::max(foot, Brightness(mesh->colors[i]));
        }
        EXPECT_GT(top, foot + 0.2f);
      }
    }
  }
  // A cone of another colour is another mesh, not a recoloured copy of the first.
  EXPECT_NE(meshes.Barrier(barriers[0]),
            meshes.Barrier(Barrier(BarrierKind::Cone, {0.5f, 0.75f, 0.5f}, Color::yellow())));
  EXPECT_EQ(meshes.Barrier(barriers[0]), meshes.Barrier(barriers[0]));
}

struct BayGlowInPlay : ::testing::Test {
  std::unique_ptr<platform::TestWorld> world;
  BayGlow* glow = nullptr;

  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);
    platform::GameObject* spot = world->engine().FindWithTag("Finish_Point");
    ASSERT_NE(spot, nullptr);
    ASSERT_GE(spot->transform().childCount(), 1);
    glow = spot->transform().GetChild(0)->gameObject().GetComponent<BayGlow>();
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->outline, nullptr);
    ASSERT_NE(glow->fill, nullptr);
  }
  GameManager& level() { return *GameManager::instance; }
  float DrawnLength() const { return glow->fill->enabled() ? glow->fill->transform().localScale().z : 0; }
};

// The strip grows with the parking bar, from nothing before the car is in the bay to the
// whole bay when the bar is full.
TEST_F(BayGlowInPlay, FillsWithTheParkingBar) {
  world->AdvanceGameTime(0.5);
  EXPECT_TRUE(glow->outline->enabled()) << "the outline shows the bay from the start";
  EXPECT_FALSE(glow->fill->enabled());
  EXPECT_EQ(DrawnLength(), 0);

  level().StartFillingParkingBar();
  world->AdvanceGameTime(1.5);  // half way through the bar's three seconds
  const float bar = level().parkingfillImage->fillAmount();
  ASSERT_GT(bar, 0.3f);
  ASSERT_LT(bar, 0.7f);
  EXPECT_NEAR(DrawnLength(), bar * glow->fillLength, 0.05f * glow->fillLength);

  // The last frame before the level completes shows the bay (nearly) full.
  world->AdvanceGameTime(1.45);
  ASSERT_FALSE(level().gameCompleteCanvas->activeSelf());
  EXPECT_GT(DrawnLength(), 0.95f * glow->fillLength);
}

// A soft pulse of about one a second: the outline's colour swings between dim and bright
// and comes back to where it was a second later.
TEST_F(BayGlowInPlay, PulsesAboutOnceASecond) {
  float low = 10, high = 0;
  std::vector<float> seen;
  for (int step = 0; step < 40; ++step) {
    world->AdvanceGameTime(0.05);
    const float now = Brightness(glow->outline->color);
    seen.push_back(now);
    low = std::min(low, now);
    high = std::max(high, now);
  }
  EXPECT_NEAR(low, Brightness(glow->dim), 0.05f);
  EXPECT_NEAR(high, Brightness(glow->bright), 0.05f);
  for (std::size_t i = 0; i + 20 < seen.size(); ++i) EXPECT_NEAR(seen[i], seen[i + 20], 0.08f) << i;
  // Two seconds, two swings up through the middle: neither faster nor stuck.
  const float middle = (low + high) * 0.5f;
  int rises = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) rises += seen[i - 1] < middle && seen[i] >= middle;
  EXPECT_EQ(rises, 2);
}

}  // namespace
