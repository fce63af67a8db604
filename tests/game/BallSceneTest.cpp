#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/BallAutopilotRun.h"
#include "app/GameScenes.h"
#include "core/Vector3.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Transform.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Rect.h"
#include "testscenes/BallAutopilot.h"
#include "testscenes/BallController.h"

namespace {

constexpr const char* kUp = "▲";
constexpr const char* kDown = "▼";
constexpr const char* kLeft = "◀";
constexpr const char* kRight = "▶";
constexpr const char* kWindowTitle = "Game Over. Want to play again?";

/// Records the ball's velocity at every physics step, after the ball's own step: the change
/// from one record to the next is what the world step between them did to it.
class StepVelocities : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody> body;
  std::vector<float> z;

 protected:
  void FixedUpdate() override {
    if (body) z.push_back(body->velocity().z);
  }
};

/// The game's scenes on a headless world, opened at the ball scene; fingers and the mouse
/// press the GUI where it drew.
class BallScene : public ::testing::Test {
 protected:
  void Open(int width = 1280, int height = 720) {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    config.screen.Resize(width, height);
    world = std::make_unique<platform::TestWorld>(std::move(config));
    (void)engine().LoadSceneAsync(kBallScene);
    world->RunFrames(2);  // loads, then starts and draws its first GUI pass
    ASSERT_NE(engine().FindObjectOfType<BallController>(), nullptr);
  }

  platform::Engine& engine() { return world->engine(); }
  BallController& ball() { return *engine().FindObjectOfType<BallController>(); }
  float screenHeight() { return static_cast<float>(engine().screen().height); }

  /// What the last frame's GUI drew with this text (a label, a control or a window title).
  const platform::Gui::Drawn* Find(std::string_view text) {
    for (const platform::Gui::Drawn& drawn : engine().gui().drawn()) {
      if (drawn.text == text) return &drawn;
    }
    return nullptr;
  }
  /// Its rectangle (GUI pixels: top-left corner, y down), when it was drawn.
  std::optional<platform::Rect> Drawn(std::string_view text) {
    const platform::Gui::Drawn* drawn = Find(text);
    return drawn ? std::optional<platform::Rect>(drawn->rect) : std::nullopt;
  }
  int FontOf(std::string_view text) {
    const platform::Gui::Drawn* drawn = Find(text);
    return drawn ? drawn->fontSize : -1;
  }
  /// The middle of what was drawn with this text, where a finger goes (pointer pixels, y up).
  core::Vector2 PointerAt(std::string_view text) {
    const std::optional<platform::Rect> rect = Drawn(text);
    if (!rect) throw std::logic_error("nothing drawn reads " + std::string(text));
    return {rect->x + rect->width / 2, screenHeight() - (rect->y + rect->height / 2)};
  }

  /// A finger down on the pad button (or any GUI control) labelled `label`.
  void Hold(const char* label, int finger = 0) {
    world->input().TouchBegin(finger, PointerAt(label));
    world->RunFrame();
  }
  void Release(const char* label, int finger = 0) {
    world->input().TouchEnd(finger, PointerAt(label));
    world->RunFrame();
  }
  /// A mouse click on the control labelled `label`: down, a frame, up, a frame (whose GUI
  /// pass answers the click), and the frame that draws what the click changed.
  void Click(const char* label) {
    const core::Vector2 at = PointerAt(label);
    world->input().PointerDown(at);
    world->RunFrame();
    world->input().PointerUp(at);
    world->RunFrames(2);
  }

  /// The autopilot rolls the ball to every pickup left, through the pad, until the
  /// game-over window shows.
  void PlayARound() {
    auto& autopilot = engine().CreateObject("BallAutopilot").AddComponent<BallAutopilot>();
    for (int frame = 0; frame < 60 * 120 && !autopilot.done(); ++frame) world->RunFrame();
    ASSERT_TRUE(autopilot.gameOverShown()) << "the autopilot gave up";
    engine().Destroy(autopilot.gameObject());
    world->RunFrame();
  }

  std::unique_ptr<platform::TestWorld> world;
};

TEST_F(BallScene, StartsWithFourPickupsAndTheBallAtRest) {
  Open();
  EXPECT_EQ(ball().pickUpsRemaining, 4);
  ASSERT_EQ(ball().pickUps.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ball().pickUps[i]) << "Pick Up " << i + 1 << " was found by its name";
    EXPECT_EQ(ball().pickUps[i]->name(), "Pick Up " + std::to_string(i + 1));
  }
  EXPECT_TRUE(Drawn("Coins: 0"));
  EXPECT_FALSE(Drawn(kWindowTitle)) << "no game-over window while playing";
}

// One second of "▲" from rest rolls the ball one to two ball lengths (its diameter is 1 m).
TEST_F(BallScene, OneSecondOfAPadDirectionRollsTheBallOneOrTwoLengths) {
  Open();
  const core::Vector3 start = ball().transform().position();
  Hold(kUp);
  world->AdvanceGameTime(1.0);
  Release(kUp);
  const core::Vector3 end = ball().transform().position();
  const float rolled = end.z - start.z;
  EXPECT_GT(rolled, 1.0f);
  EXPECT_LT(rolled, 2.0f);
  EXPECT_NEAR(end.x, start.x, 0.01f) << "straight ahead, nothing sideways";
  RecordProperty("metres_rolled_in_one_second", std::to_string(rolled));
  // Let go, it rolls on a little and comes to rest well short of the far wall.
  world->AdvanceGameTime(5.0);
  const float atRest = ball().transform().position().z - start.z;
  EXPECT_LT(ball().rb->velocity().magnitude(), 0.01f);
  EXPECT_LT(atRest, 4.0f);
  RecordProperty("metres_rolled_until_at_rest", std::to_string(atRest));
}

struct FrameRateCase {
  const char* name;
  double frameSeconds;
};

// Frames at 60, 30 and 20 per second: one step every frame or so, or two steps in some frames.
TEST_F(BallScene, HoldingPushesEveryPhysicsStepAndReleasingStopsOnTheNext) {
  constexpr std::size_t kSteps = 25;
  for (const FrameRateCase& rate :
       {FrameRateCase{"60 Hz", 1.0 / 60}, FrameRateCase{"30 Hz", 1.0 / 30}, FrameRateCase{"20 Hz", 1.0 / 20}}) {
    SCOPED_TRACE(rate.name);
    Open();
    auto& probe = engine().CreateObject("StepVelocities").AddComponent<StepVelocities>();
    probe.body = ball().rb;
    const core::Vector2 up = PointerAt(kUp);

    world->input().TouchBegin(0, up);
    engine().RunFrame(rate.frameSeconds);  // the GUI sees the finger at the end of this frame
    // Half a second of steps, well short of the speed at which drag would match the push.
    probe.z.clear();
    while (probe.z.size() < kSteps) engine().RunFrame(rate.frameSeconds);
    for (std::size_t step = 1; step < probe.z.size(); ++step) {
      EXPECT_GT(probe.z[step], probe.z[step - 1]) << "step " << step << " was not pushed";
    }

    world->input().TouchEnd(0, up);
    engine().RunFrame(rate.frameSeconds);  // the GUI sees the finger lift
    probe.z.clear();
    while (probe.z.size() < kSteps) engine().RunFrame(rate.frameSeconds);
    for (std::size_t step = 1; step < probe.z.size(); ++step) {
      EXPECT_LE(probe.z[step], probe.z[step - 1]) << "step " << step << " was pushed after the release";
    }
  }
}

TEST_F(BallScene, AFingerHoldingOneButtonKeepsPushingWhileAnotherComesAndGoes) {
  Open();
  Hold(kUp, 0);
  Hold(kRight, 1);
  world->AdvanceGameTime(0.5);
  // The second finger slides off its button and lifts somewhere else.
  world->input().TouchMove(1, {900, 300});
  world->RunFrame();
  world->input().TouchEnd(1, {900, 300});
  world->RunFrame();
  const float zBefore = ball().rb->velocity().z;
  world->AdvanceGameTime(0.5);
  EXPECT_GT(ball().rb->velocity().z, zBefore) << "the first finger still holds ▲";
  EXPECT_GT(ball().transform().position().x, 0.1f) << "the second finger pushed right while it held ▶";
}

TEST_F(BallScene, ATriggerWithoutPickUpInItsNameChangesNothingButEndsAGameWithNoneLeft) {
  Open();
  // A puddle on the way to the first pickup.
  platform::GameObject& puddle = engine().CreateObject("Puddle");
  puddle.transform().SetPosition({0, 0.5f, 2});
  auto& trigger = puddle.AddComponent<platform::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {3, 1, 0.4f};
  Hold(kUp);
  while (ball().transform().position().z < 2.5f) world->RunFrame();
  Release(kUp);
  EXPECT_TRUE(puddle.activeSelf());
  EXPECT_EQ(ball().pickUpsRemaining, 4);
  EXPECT_EQ(ball().coinCount, 0);
  EXPECT_FALSE(ball().gameOver);
  for (const auto& pickUp : ball().pickUps) EXPECT_TRUE(pickUp->activeSelf());

  PlayARound();
  Click("Dismiss");
  ASSERT_FALSE(ball().gameOver);
  ASSERT_EQ(ball().pickUpsRemaining, 0);
  // The puddle put in front of the ball once more: with no pickups left it ends the game.
  puddle.transform().SetPosition(ball().transform().position() + core::Vector3{0, 0, 1.5f});
  Hold(kUp);
  for (int frame = 0; frame < 120 && !ball().gameOver; ++frame) world->RunFrame();
  EXPECT_TRUE(ball().gameOver);
  EXPECT_EQ(ball().coinCount, 4) << "the puddle is no coin";
  EXPECT_TRUE(puddle.activeSelf());
  world->RunFrame();
  EXPECT_TRUE(Drawn(kWindowTitle));
  EXPECT_FALSE(Drawn(kUp)) << "the pad hides under the game-over window";
  // Stopped dead; the steps since only settle it on the floor.
  EXPECT_LT(ball().rb->velocity().magnitude(), 0.01f) << "the ball stops dead";
}

TEST_F(BallScene, AfterTwoFullRoundsTheLabelReadsEightCoins) {
  Open();
  PlayARound();
  EXPECT_TRUE(Drawn(kWindowTitle));
  EXPECT_TRUE(Drawn("Coins: 4"));
  Click("Restart Game");
  EXPECT_FALSE(Drawn(kWindowTitle));
  EXPECT_EQ(ball().pickUpsRemaining, 4);
  EXPECT_LT((ball().transform().position() - core::Vector3{0, 0.5f, 0}).magnitude(), 0.01f)
      << "the ball is back at its start";
  for (const auto& pickUp : ball().pickUps) EXPECT_TRUE(pickUp->activeSelf());
  PlayARound();
  EXPECT_TRUE(Drawn("Coins: 8"));
}

// The window's buttons are laid out in the window's rectangle from the very first frame it
// shows, not in an empty one until the next.
TEST_F(BallScene, TheGameOverWindowIsWholeOnTheFrameItAppears) {
  Open();
  auto& autopilot = engine().CreateObject("BallAutopilot").AddComponent<BallAutopilot>();
  for (int frame = 0; frame < 60 * 120 && !Drawn(kWindowTitle); ++frame) world->RunFrame();
  ASSERT_TRUE(Drawn(kWindowTitle));
  const platform::Rect window = Find("")->rect;  // the window's face
  for (const char* button : {"Restart Game", "Dismiss"}) {
    const std::optional<platform::Rect> rect = Drawn(button);
    ASSERT_TRUE(rect) << button;
    // The area inside is 0.7 of the window wide; the button keeps the skin's margins in it.
    EXPECT_GT(rect->width, window.width * 0.6f) << button;
    EXPECT_GT(rect->height, 0.0f) << button;
  }
  (void)autopilot;
}

TEST_F(BallScene, DismissBringsThePadBackWithNothingToCollect) {
  Open();
  PlayARound();
  EXPECT_FALSE(Drawn(kUp));
  Click("Dismiss");
  EXPECT_FALSE(Drawn(kWindowTitle));
  EXPECT_TRUE(Drawn(kUp));
  EXPECT_EQ(ball().pickUpsRemaining, 0);
  for (const auto& pickUp : ball().pickUps) EXPECT_FALSE(pickUp->activeSelf());
  // The pad rolls the ball again; there is nothing left to collect.
  const core::Vector3 before = ball().transform().position();
  Hold(kRight);
  world->AdvanceGameTime(1.0);
  Release(kRight);
  EXPECT_GT(ball().transform().position().x, before.x + 0.5f);
  EXPECT_EQ(ball().coinCount, 4);
  EXPECT_FALSE(ball().gameOver);
}

// A finger still down while the scene loads anew holds nothing in the new scene, even
// where the new pad's button is drawn in the same place.
TEST_F(BallScene, AFingerHeldThroughASceneReloadPushesNothingInTheNewScene) {
  Open();
  Hold(kUp);
  ASSERT_TRUE(Find(kUp)->held);
  (void)engine().LoadSceneAsync(kBallScene);
  world->RunFrames(2);
  ASSERT_NE(engine().FindObjectOfType<BallController>(), nullptr);
  world->AdvanceGameTime(0.5);
  ASSERT_TRUE(Find(kUp));
  EXPECT_FALSE(Find(kUp)->held);
  EXPECT_LT(std::abs(ball().transform().position().z), 0.01f) << "the old press rolled the new ball";
}

struct PadCase {
  int width, height;
  float side;  // half the shorter screen side
};

TEST_F(BallScene, ThePadSitsAtTheBottomLeftWithHalfTheShorterSide) {
  for (const PadCase& c : {PadCase{1280, 720, 360}, PadCase{720, 1280, 360}, PadCase{1920, 1080, 540}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Open(c.width, c.height);
    const float top = static_cast<float>(c.height) - c.side - 10;
    const float cell = c.side / 3;
    const std::optional<platform::Rect> up = Drawn(kUp), left = Drawn(kLeft), right = Drawn(kRight),
                                        down = Drawn(kDown);
    ASSERT_TRUE(up && left && right && down);
    EXPECT_EQ(*up, (platform::Rect{cell, top, cell, cell}));
    EXPECT_EQ(*left, (platform::Rect{0, top + cell, cell, cell}));
    EXPECT_EQ(*right, (platform::Rect{2 * cell, top + cell, cell, cell}));
    EXPECT_EQ(*down, (platform::Rect{cell, top + 2 * cell, cell, cell}));
  }
}

struct FontCase {
  int height;
  int padFont;   // round(H x 0.05), halves to even
  int coinFont;  // round(H x 0.06), halves to even
};

TEST_F(BallScene, FontSizesRoundHalvesToTheEvenNeighbour) {
  for (const FontCase& c :
       {FontCase{730, 36, 44}, FontCase{750, 38, 45}, FontCase{725, 36, 44}, FontCase{775, 39, 46}}) {
    SCOPED_TRACE(c.height);
    Open(1280, c.height);
    EXPECT_EQ(FontOf(kUp), c.padFont);
    EXPECT_EQ(FontOf("Coins: 0"), c.coinFont);
  }
}

TEST_F(BallScene, EscapeAndTheBackButtonReturnToTheMenu) {
  Open();
  world->input().KeyDown(platform::Key::Escape);
  world->RunFrames(2);
  world->input().KeyUp(platform::Key::Escape);
  EXPECT_EQ(engine().activeScene().buildIndex(), kMenuScene);

  (void)engine().LoadSceneAsync(kBallScene);
  world->RunFrames(2);
  ASSERT_EQ(engine().activeScene().buildIndex(), kBallScene);
  Click("Back");
  world->RunFrame();
  EXPECT_EQ(engine().activeScene().buildIndex(), kMenuScene);
}

// A notch at the top of a portrait phone: the back button sits below it, inside the safe area.
TEST_F(BallScene, TheBackButtonKeepsInsideTheSafeArea) {
  Open(720, 1280);
  platform::Screen& screen = engine().screen();
  screen.safeX = 30;
  screen.safeHeight = 1280 - 90;
  screen.safeWidth = 720 - 30;
  world->RunFrame();
  const std::optional<platform::Rect> back = Drawn("Back");
  ASSERT_TRUE(back);
  EXPECT_GE(back->x, 30.0f);
  EXPECT_GE(back->y, 90.0f);
}

TEST_F(BallScene, TheMenusBallTestCardOpensTheSceneAndBackReturns) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  world = std::make_unique<platform::TestWorld>(std::move(config));
  (void)engine().LoadSceneAsync(kMenuScene);
  world->RunFrames(2);
  for (const char* widget : {"PlayButton", "GarageNext", "BallTestMode"}) {
    platform::GameObject* found = engine().Find(widget);
    ASSERT_NE(found, nullptr) << widget;
    world->Press(*found);
  }
  EXPECT_TRUE(engine().Find("LoadingCanvas")) << "the loading overlay shows, as for a level";
  world->AdvanceGameTime(1.0);
  EXPECT_EQ(engine().activeScene().buildIndex(), kMenuScene) << "not before the level buttons' wait";
  world->AdvanceGameTime(1.0);
  ASSERT_EQ(engine().activeScene().buildIndex(), kBallScene);
  EXPECT_NE(engine().FindObjectOfType<BallController>(), nullptr);
  world->RunFrame();  // the first GUI pass of the scene
  Click("Back");
  world->RunFrame();
  EXPECT_EQ(engine().activeScene().buildIndex(), kMenuScene) << "and back again";
}

// It finds the pad's buttons where the GUI drew them, on a landscape or a portrait screen,
// and the same run gives the same line every time.
TEST(BallAutopilot, CollectsTheFourPickupsAndPrintsOneLine) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    BallAutopilotRunOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    const BallAutopilotResult result = PlayBallSceneWithAutopilot(std::move(options));
    EXPECT_TRUE(result.gameOver);
    EXPECT_EQ(result.coins, 4);
    EXPECT_GT(result.seconds, 1.0);
    EXPECT_LT(result.seconds, 60.0);
    const std::string line = BallAutopilotResultJson(result);
    // Exactly {"coins":4,"seconds":S} with S a plain decimal number.
    const std::string prefix = R"({"coins":4,"seconds":)";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    ASSERT_EQ(line.back(), '}') << line;
    const std::string seconds = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    EXPECT_FALSE(seconds.empty()) << line;
    EXPECT_EQ(seconds.find_first_not_of("0123456789."), std::string::npos) << line;
    EXPECT_LE(std::count(seconds.begin(), seconds.end(), '.'), 1) << line;
    BallAutopilotRunOptions again;
    again.screenWidth = width;
    again.screenHeight = height;
    EXPECT_EQ(BallAutopilotResultJson(PlayBallSceneWithAutopilot(std::move(again))), line);
    RecordProperty("seconds_" + std::to_string(width) + "x" + std::to_string(height), std::to_string(result.seconds));
  }
}

TEST(BallAutopilot, SaysSoWhenTheWindowNeverAppears) {
  BallAutopilotRunOptions options;
  options.timeLimit = 2;  // not enough for four pickups
  const BallAutopilotResult result = PlayBallSceneWithAutopilot(std::move(options));
  EXPECT_FALSE(result.gameOver);
  EXPECT_LT(result.coins, 4);
  EXPECT_NE(BallAutopilotResultJson(result).find("\"failure\""), std::string::npos);
}

}  // namespace
