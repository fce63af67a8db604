/*
 * Follows a particle burst through its cycle in a test world by stepping game time and reading the
 * live count, heights and colour of its pieces. It also compares the engine's random numbers with
 * those of a second world that has no emitter.
 */
#include <gtest/gtest.h>

#include "level/ParticleBurst.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/TestWorld.h"

namespace {

struct ParticleBurstFixture : ::testing::Test {
  platform::TestWorld world;
  platform::GameObject& emitter = world.engine().CreateObject("Firework");
  ParticleBurst& burst = emitter.AddComponent<ParticleBurst>();

  /// The highest and lowest piece showing, in the emitter's space.
  std::pair<float, float> Heights() {
    // Starting values beyond any real height; with no piece showing they come back unchanged, top
    // below bottom.
    float top = -1e9f, bottom = 1e9f;
    for (const platform::MeshRenderer* piece : emitter.GetComponentsInChildren<platform::MeshRenderer>()) {
      if (!piece->gameObject().activeInHierarchy()) continue;
      top = std::max(top, piece->transform().localPosition().y);
      bottom = std::min(bottom, piece->transform().localPosition().y);
    }
    return {top, bottom};
  }
};

TEST_F(ParticleBurstFixture, BurstsWhenShownThenPiecesRiseFallFadeAndTheNextBurstFollows) {
  burst.count = 12;
  burst.lifetime = 1.0f;
  burst.interval = 1.5f;
  // Hidden and shown again after the settings are made, so the burst under test starts with them.
  emitter.SetActive(false);
  world.RunFrame();
  emitter.SetActive(true);
  world.RunFrame();
  EXPECT_EQ(burst.liveCount(), 12) << "the first burst goes off when shown";

  world.AdvanceGameTime(0.2);
  EXPECT_GT(Heights().first, burst.burstOffset.y + 0.3f) << "thrown out and up";
  const float opaque = emitter.GetComponentsInChildren<platform::MeshRenderer>().front()->color.a;
  // About 0.8 seconds into a lifetime of 1, so the pieces are still there but fainter.
  world.AdvanceGameTime(0.6);
  EXPECT_LT(emitter.GetComponentsInChildren<platform::MeshRenderer>().front()->color.a, opaque) << "fading out";
  world.AdvanceGameTime(0.3);
  EXPECT_EQ(burst.liveCount(), 0) << "gone after their lifetime";
  // The steps add up to about 1.6 seconds, just past the 1.5 interval, so the second burst is
  // fresh and complete.
  world.AdvanceGameTime(0.5);
  EXPECT_EQ(burst.liveCount(), 12) << "the next burst, one interval after the first";

  emitter.SetActive(false);
  world.RunFrame();
  EXPECT_EQ(burst.liveCount(), 0) << "hidden, it shows nothing";
}

TEST_F(ParticleBurstFixture, LeavesTheGamesRandomNumbersAlone) {
  // The coin reward and the levels draw from the engine's numbers; a firework must not shift them.
  platform::TestWorld quiet;
  emitter.SetActive(true);
  world.AdvanceGameTime(3);
  quiet.AdvanceGameTime(3);
  // The next draw matches only if both generators stand at the same point, so even one draw by the
  // burst would show.
  EXPECT_EQ(world.engine().random().Value(), quiet.engine().random().Value());
}

}  // namespace
