/*
 * Puts banners, full-screen ads, the consent form and the inspector on a headless world and checks
 * where they sit, who receives a press and which callbacks run in what order. A fixture hooks the
 * overlays' update to the engine's input event, so a frame handles presses first and then moves
 * the ads' timers on. The ads write their callbacks into a shared ordered list, which the tests
 * compare after advancing real time by amounts chosen just short of or just past a deadline. One
 * test goes through the engine's ad network instead, and the last group draws with the GL renderer
 * and looks at pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Callback.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/ads/AdLayout.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/overlays/AdOverlays.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "tests/engine/OffscreenGlWindow.h"

namespace platform {
namespace {

// The screenshot tests compare drawn pixels with the background set here, so the expected colour
// and the drawn one come from the same place.
AdCreative PebbleGolf() {
  AdCreative creative;
  creative.advertiser = "Pebble Golf";
  creative.headline = "Tap to tee off";
  creative.callToAction = "PLAY FREE";
  creative.background = {0.09f, 0.32f, 0.22f, 1};
  creative.accent = {0.98f, 0.78f, 0.2f, 1};
  return creative;
}

/// What the overlays reported, in order.
struct Reports {
  std::vector<std::string> lines;
  int Count(const std::string& line) const {
    int n = 0;
    // Whole strings are compared, so "closed" does not count an "inspector closed" line, and a
    // test can tell the two kinds of close apart in one list.
    for (const std::string& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  // The callback keeps a pointer to this Reports and its own copy of the line. The Reports must
  // therefore stay where it is for as long as an overlay may still call back.
  std::function<void()> Note(std::string line) {
    return [this, line = std::move(line)] { lines.push_back(line); };
  }
};

/// A headless world whose overlays update once a frame right after the UI's presses, where
/// the network's frame step runs them.
class AdOverlaysTest : public ::testing::Test {
 protected:
  // The config comes in by value and is moved into the world because scenes have to be registered
  // before the engine is built; a derived fixture passes its own through here.
  explicit AdOverlaysTest(EngineConfig config = EngineConfig()) : world(std::move(config)) {
    // The overlays have no clock of their own in these tests: without this hook no countdown would
    // move and no close button would appear. Capturing this is fine here because the members,
    // overlays included, are built before the constructor's body runs.
    engine.onInputHandled +=
        core::Callback<>::FromLambda([this] { overlays.Update(engine.time().realtimeSinceStartup()); });
  }

  FullScreenShow Show(FullScreenShow::Kind kind) {
    FullScreenShow show;
    show.kind = kind;
    show.creative = PebbleGolf();
    // The tests' waits are built on these two times. An interstitial offers its close button after
    // 1 second, while a rewarded video pays out and offers its close after 5. Changing either
    // number means changing the waits in the tests below.
    show.videoSeconds = 5;
    show.closeAfterSeconds = 1;
    show.onOpened = reports.Note("opened");
    show.onClicked = reports.Note("clicked");
    show.onRewardEarned = reports.Note("reward");
    show.onClosed = reports.Note("closed");
    return show;
  }
  /// A game button filling the screen on the game's topmost canvas, counting its clicks.
  Button& GameButtonEverywhere() {
    UiFactory ui(engine);
    GameObject& canvas = ui.Canvas("GameCanvas", 20);
    Image& face = ui.Backdrop(canvas, "GameButton", Color::gray());
    Button& button = face.gameObject().AddComponent<Button>();
    button.onClick.AddListener([this] { ++gameClicks; });
    return button;
  }
  /// The name of the root above the object ("" for none).
  static std::string RootOf(const GameObject* object) {
    // A press that reaches nothing gives null. The empty name then simply fails the comparison
    // with "AdOverlays", where following the pointer would crash the test.
    if (!object) return "";
    const Transform* at = &object->transform();
    while (at->parent()) at = at->parent();
    return at->gameObject().name();
  }
  bool Shown(const char* name) const { return engine.Find(name) != nullptr; }
  GameObject& Widget(const char* name) const {
    GameObject* found = engine.Find(name);
    EXPECT_NE(found, nullptr) << name << " is not on the screen";
    // A function that returns a reference cannot use the ASSERT macros, so a missing widget is
    // recorded as a failure and the overlays' root is returned to let the test run on. That root
    // has to exist at this point.
    return found ? *found : *engine.Find("AdOverlays");
  }
  std::string TextOf(const char* name) const { return Widget(name).GetComponent<Text>()->text; }

  // The order of these members matters. The overlays are built from the engine, which belongs to
  // the world, so the world is declared first and is destroyed after them.
  TestWorld world;
  Engine& engine = world.engine();
  AdOverlays overlays{engine};
  Reports reports;
  int gameClicks = 0;
};

// ---------------------------------------------------------------------------------------
// Banners

// Each banner covers exactly the pixels the game keeps clear for it, on a desktop window
// and on phones with notches, and moves when the screen turns or its density changes.
TEST_F(AdOverlaysTest, BannersCoverTheirPixelRectsOnEveryScreenAndFollowItsChanges) {
  struct Case {
    const char* name;
    Screen screen;
    Rect top, topRight, bottomLeft;  // 320 x 50, 320 x 50, 300 x 250 points
  };
  // The expected pixels are points times dpi / 160, but the 96 dpi desktop stays at 1. At 480 dpi
  // the factor is 3, so 320 x 50 becomes 960 x 150. The safe area there ends at 63 + 2167 = 2230,
  // which puts the top banner at y = 2230 - 150 = 2080, centred at x = (1080 - 960) / 2 = 60. On
  // the landscape phone the notch shifts the centred one to 90 + (2220 - 640) / 2 = 880.
  const Case cases[] = {
      {"desktop 96 dpi", {1280, 720, 96, 0, 0, 1280, 720}, {480, 670, 320, 50}, {960, 670, 320, 50}, {0, 0, 300, 250}},
      {"portrait phone 480 dpi, notch and home bar",
       {1080, 2340, 480, 0, 63, 1080, 2167},
       {60, 2080, 960, 150},
       {120, 2080, 960, 150},
       {0, 63, 900, 750}},
      {"landscape phone 320 dpi, notch on the left",
       {2400, 1080, 320, 90, 0, 2220, 1080},
       {880, 980, 640, 100},
       {1670, 980, 640, 100},
       {90, 0, 600, 500}},
  };
  engine.screen() = cases[0].screen;
  overlays.ShowBanner(1, AdSize::Banner(), AdPosition::Top, PebbleGolf(), {});
  overlays.ShowBanner(2, AdSize::Banner(), AdPosition::TopRight, PebbleGolf(), {});
  overlays.ShowBanner(3, AdSize::MediumRectangle(), AdPosition::BottomLeft, PebbleGolf(), {});
  for (const Case& c : cases) {
    engine.screen() = c.screen;  // the banners were shown on the first screen only
    world.RunFrame();
    const std::pair<int, Rect> expected[] = {{1, c.top}, {2, c.topRight}, {3, c.bottomLeft}};
    for (const auto& [id, want] : expected) {
      ASSERT_NE(overlays.banner(id), nullptr);
      const Rect got = UiFrameOf(*overlays.banner(id)).rect;
      EXPECT_NEAR(got.x, want.x, 0.5f) << c.name << ", banner " << id;
      EXPECT_NEAR(got.y, want.y, 0.5f) << c.name << ", banner " << id;
      EXPECT_NEAR(got.width, want.width, 0.5f) << c.name << ", banner " << id;
      EXPECT_NEAR(got.height, want.height, 0.5f) << c.name << ", banner " << id;
      // Inside its left edge: on a narrow phone the top banners overlap, the later one above.
      EXPECT_EQ(engine.ui().PressTargetAt({want.x + 1, want.center().y}), overlays.banner(id))
          << c.name << ", banner " << id;
    }
  }
}

// A press on the banner is its click; the game keeps every press beside it, and a hidden
// or removed banner takes none.
TEST_F(AdOverlaysTest, APressOnABannerClicksItAndTheGameKeepsThePressesAroundIt) {
  GameButtonEverywhere();
  int bannerClicks = 0;
  overlays.ShowBanner(7, AdSize::Banner(), AdPosition::TopRight, PebbleGolf(), [&] { ++bannerClicks; });
  world.RunFrame();
  // The place comes from the layout and not from the banner's object, because the checks after
  // hiding and removing still need it when banner(7) is null.
  const Rect rect = AdLayout::BannerRect(AdSize::Banner(), AdPosition::TopRight, engine.screen());

  world.Press(*overlays.banner(7));
  EXPECT_EQ(bannerClicks, 1);
  EXPECT_EQ(gameClicks, 0) << "the game button under the banner got its press";

  // This point belongs to no particular object, so the press is made by hand: down in one frame
  // and up in the next, two pixels left of the banner's edge.
  const core::Vector2 beside{rect.x - 2, rect.center().y};
  world.input().PointerDown(beside);
  world.RunFrame();
  world.input().PointerUp(beside);
  world.RunFrame();
  EXPECT_EQ(gameClicks, 1) << "a press just left of the banner belongs to the game";
  EXPECT_EQ(bannerClicks, 1);

  overlays.HideBanner(7);
  EXPECT_EQ(overlays.banner(7), nullptr);
  EXPECT_EQ(engine.ui().PressTargetAt(rect.center())->name(), "GameButton");
  // The new callback adds 10 so that the total shows which one ran: 1 + 10 = 11. The old callback
  // alone would give 2, and both together 12.
  overlays.ShowBanner(7, AdSize::Banner(), AdPosition::TopRight, PebbleGolf(), [&] { bannerClicks += 10; });
  world.Press(*overlays.banner(7));
  EXPECT_EQ(bannerClicks, 11) << "shown again, the banner clicks with its latest callback";
  overlays.RemoveBanner(7);
  // The frame gives the overlays' update a chance to put the banner back, which it must not do for
  // a removed id.
  world.RunFrame();
  EXPECT_EQ(overlays.banner(7), nullptr);
  EXPECT_EQ(engine.ui().PressTargetAt(rect.center())->name(), "GameButton");
}

// ---------------------------------------------------------------------------------------
// Full-screen ads

TEST_F(AdOverlaysTest, AnInterstitialOffersItsCloseButtonOnlyAfterItsTimeAndClosesOnce) {
  ASSERT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Interstitial)));
  EXPECT_TRUE(overlays.IsCoveringScreen());
  world.RunFrame();
  EXPECT_EQ(reports.lines, std::vector<std::string>{"opened"});
  // The close button is due at 1 second. The checks sit on both sides of it, at about 0.9 and 0.9
  // + 0.15 = 1.05, which leaves a little room for the length of a frame.
  world.AdvanceRealTime(0.9);
  EXPECT_FALSE(Shown("AdCloseButton")) << "the close button came early";
  world.AdvanceRealTime(0.15);
  ASSERT_TRUE(Shown("AdCloseButton"));

  world.Press(Widget("AdCreative"));
  EXPECT_EQ(reports.Count("clicked"), 1);
  EXPECT_TRUE(overlays.IsCoveringScreen()) << "a click-through leaves the ad up";

  GameObject& close = Widget("AdCloseButton");
  world.Press(close);
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "clicked", "closed"}));
  EXPECT_FALSE(overlays.IsCoveringScreen());
  EXPECT_FALSE(Shown("AdFullScreen"));
  // More time passes with the ad gone, to show that its timers do not report a second close.
  world.AdvanceRealTime(2);
  EXPECT_EQ(reports.Count("closed"), 1);
}

// The video counts down its seconds with a bar, grants its reward once at the end, then
// waits for the close.
TEST_F(AdOverlaysTest, ARewardedVideoCountsDownGrantsItsRewardOnceAndThenOffersClose) {
  ASSERT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Rewarded)));
  world.RunFrame();
  EXPECT_EQ(TextOf("AdCountdown"), "Reward in 5");
  EXPECT_TRUE(Shown("AdLeaveButton"));
  EXPECT_FALSE(Shown("AdCloseButton"));
  EXPECT_EQ(SpriteShapes::Find(Widget("AdVideoBadgeIcon").GetComponent<Image>()->sprite) != nullptr, true);

  world.AdvanceRealTime(2.5);
  // The countdown rounds up to whole seconds: with about 2.5 of the 5 seconds left it reads 3, and
  // it starts at 5. The bar is filled by the share already played, 2.5 / 5 = 0.5, and the
  // tolerance of 0.02 is worth a tenth of a second of this video.
  EXPECT_EQ(TextOf("AdCountdown"), "Reward in 3");
  EXPECT_NEAR(Widget("AdProgress").GetComponent<Image>()->fillAmount(), 0.5f, 0.02f);
  EXPECT_EQ(reports.Count("reward"), 0);

  // The total is now 2.5 + 2.55 = 5.05 seconds, just past the end. The leave button gives way to
  // the close button at the same moment as the reward is granted.
  world.AdvanceRealTime(2.55);
  EXPECT_EQ(reports.Count("reward"), 1);
  EXPECT_EQ(TextOf("AdCountdown"), "Reward earned");
  EXPECT_FALSE(Shown("AdLeaveButton"));
  ASSERT_TRUE(Shown("AdCloseButton"));
  world.AdvanceRealTime(3);
  EXPECT_EQ(reports.Count("reward"), 1) << "the reward came again while the close waited";
  EXPECT_TRUE(overlays.IsCoveringScreen()) << "nobody pressed close";

  world.Press(Widget("AdCloseButton"));
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "reward", "closed"}));
  EXPECT_FALSE(overlays.IsCoveringScreen());
}

TEST_F(AdOverlaysTest, LeavingAVideoBeforeItsEndClosesItWithoutTheReward) {
  ASSERT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Rewarded)));
  world.AdvanceRealTime(2);
  world.Press(Widget("AdLeaveButton"));
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "closed"}));
  // With the 2 seconds before the press this makes 7, well past the video's end at 5. A countdown
  // that went on after the ad was left would grant its reward here.
  world.AdvanceRealTime(5);
  EXPECT_EQ(reports.Count("reward"), 0);
  EXPECT_FALSE(overlays.IsCoveringScreen());
}

// Only one thing covers the screen at a time: while any is up, every other is refused
// and shows nothing; once it goes, the next is taken.
TEST_F(AdOverlaysTest, WhateverCoversTheScreenRefusesEveryOtherUntilItGoes) {
  struct Cover {
    const char* name;
    std::function<bool()> show;
    const char* closeButton;
  };
  bool answered = false;
  // The button that ends a cover depends on how far it has come. After the 1.1 seconds waited
  // below, the interstitial's close button is up, but the five-second video is still playing and
  // can only be left.
  const Cover covers[] = {
      {"an interstitial", [&] { return overlays.ShowFullScreen(Show(FullScreenShow::Kind::Interstitial)); },
       "AdCloseButton"},
      {"a rewarded video", [&] { return overlays.ShowFullScreen(Show(FullScreenShow::Kind::Rewarded)); },
       "AdLeaveButton"},
      {"the consent form", [&] { return overlays.ShowConsentForm([&](bool) { answered = true; }); }, "ConsentButton"},
      {"the inspector", [&] { return overlays.ShowInspector({"Banner: loaded"}, reports.Note("inspector closed")); },
       "InspectorCloseButton"},
  };
  for (const Cover& up : covers) {
    ASSERT_TRUE(up.show()) << up.name;
    // The inner loop also tries the cover that is already up, so a second ad of the same kind is
    // refused too.
    for (const Cover& other : covers) EXPECT_FALSE(other.show()) << other.name << " over " << up.name;
    world.AdvanceRealTime(1.1);
    world.Press(Widget(up.closeButton));
    EXPECT_FALSE(overlays.IsCoveringScreen()) << up.name << " did not go";
  }
  // The refused shows carried the same callbacks. The interstitial and the video were each
  // accepted once and refused four times, so any count above 2 means a refused one reported
  // something.
  EXPECT_EQ(reports.Count("opened"), 2) << "a refused show opened";
  EXPECT_EQ(reports.Count("closed"), 2);
  EXPECT_TRUE(answered);
  EXPECT_EQ(reports.Count("inspector closed"), 1);
}

// ---------------------------------------------------------------------------------------
// The consent form and the inspector

TEST_F(AdOverlaysTest, TheConsentFormReportsWhicheverButtonIsPressedOnceAndGoes) {
  for (const auto& [button, consent] : {std::pair{"ConsentButton", true}, std::pair{"DoNotConsentButton", false}}) {
    std::vector<bool> answers;
    ASSERT_TRUE(overlays.ShowConsentForm([&](bool consented) { answers.push_back(consented); }));
    world.RunFrame();
    EXPECT_EQ(TextOf("ConsentWindowTitle"), "Your privacy");
    EXPECT_EQ(TextOf("ConsentButtonLabel"), "Consent");
    EXPECT_EQ(TextOf("DoNotConsentButtonLabel"), "Do not consent");
    // The point has to be taken while the form is up, since its button no longer exists when the
    // second press is made.
    const core::Vector2 at = UiTestDriver::CenterOf(Widget(button));
    for (int press = 0; press < 2; ++press) {  // the second lands where the form was
      world.input().PointerDown(at);
      world.RunFrame();
      world.input().PointerUp(at);
      world.RunFrame();
    }
    EXPECT_EQ(answers, std::vector<bool>{consent}) << button;
    EXPECT_FALSE(Shown("AdConsentForm"));
    EXPECT_FALSE(overlays.IsCoveringScreen());
  }
}

TEST_F(AdOverlaysTest, TheInspectorListsItsLinesAndClosesWithItsButton) {
  const std::vector<std::string> lines{
      "Banner (standin-test/banner): loaded, shown", "Rectangle (standin-test/rectangle): loaded, hidden",
      "Interstitial (standin-test/interstitial): no fill", "Rewarded (standin-test/rewarded): loading"};
  ASSERT_TRUE(overlays.ShowInspector(lines, reports.Note("closed")));
  world.RunFrame();
  const std::string text = TextOf("InspectorLines");
  // The inspector puts its lines into a single text object, so each is looked for as a part of the
  // whole.
  for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
  // Every line fits inside the window.
  const Rect window = UiFrameOf(Widget("InspectorWindow")).rect;
  const Rect list = UiFrameOf(Widget("InspectorLines")).rect;
  EXPECT_GE(list.y, window.y);
  EXPECT_LE(list.yMax(), window.yMax());
  world.Press(Widget("InspectorCloseButton"));
  EXPECT_EQ(reports.lines, std::vector<std::string>{"closed"});
  EXPECT_FALSE(overlays.IsCoveringScreen());
}

// ---------------------------------------------------------------------------------------
// The simulated viewer

// A scripted run's viewer presses the real buttons, each a reaction time after it shows.
TEST_F(AdOverlaysTest, TheSimulatedViewerPressesEachButtonAReactionAfterItShows) {
  // The settings are a viewer who is present, who does not consent and who reacts after 0.5
  // seconds. The interstitial's close button shows at 1 and is pressed at 1.5, so the checks fall
  // at 1.4 and 1.6. The video's shows at 5 and is pressed at 5.5, checked at 5.4 and 5.6.
  overlays.SetViewer({true, false, 0.5});

  ASSERT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Interstitial)));
  world.AdvanceRealTime(1.4);
  EXPECT_TRUE(overlays.IsCoveringScreen()) << "closed before its close button had shown for the reaction time";
  world.AdvanceRealTime(0.2);
  EXPECT_FALSE(overlays.IsCoveringScreen());
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "closed"}));

  reports.lines.clear();
  ASSERT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Rewarded)));
  world.AdvanceRealTime(5.4);
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "reward"}));
  world.AdvanceRealTime(0.2);
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "reward", "closed"}));

  reports.lines.clear();
  FullScreenShow leaves = Show(FullScreenShow::Kind::Rewarded);
  // The leaving time is when the press itself comes, with no reaction added to it: the ad is still
  // up at 1.9 seconds and gone by 2.1, where an added half second would hold it until 2.5.
  leaves.viewerLeavesAtSeconds = 2;
  ASSERT_TRUE(overlays.ShowFullScreen(std::move(leaves)));
  world.AdvanceRealTime(1.9);
  EXPECT_TRUE(overlays.IsCoveringScreen());
  world.AdvanceRealTime(0.2);
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "closed"})) << "the viewer who leaves gets no reward";

  std::vector<bool> answers;
  ASSERT_TRUE(overlays.ShowConsentForm([&](bool consented) { answers.push_back(consented); }));
  world.AdvanceRealTime(0.6);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "the viewer answers as set";

  reports.lines.clear();
  ASSERT_TRUE(overlays.ShowInspector({"Banner: loaded"}, reports.Note("inspector closed")));
  world.AdvanceRealTime(0.6);
  EXPECT_EQ(reports.lines, std::vector<std::string>{"inspector closed"});
}

// With a player at the screen, nothing is pressed for them: the ad waits.
TEST_F(AdOverlaysTest, WithoutASimulatedViewerTheAdWaitsForThePlayer) {
  FullScreenShow show = Show(FullScreenShow::Kind::Rewarded);
  // A leaving time is set on purpose. It passes after 1 second with no viewer switched on, and the
  // video must still play on to its reward and then stay up.
  show.viewerLeavesAtSeconds = 1;
  ASSERT_TRUE(overlays.ShowFullScreen(std::move(show)));
  world.AdvanceRealTime(20);
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "reward"}));
  EXPECT_TRUE(overlays.IsCoveringScreen());
}

// ---------------------------------------------------------------------------------------
// Input beneath, scene loads, removal

// Nothing of the game takes a press while an overlay is up, not even in the screen's
// unsafe edges, and the game's key handling, which asks who a press at its control would
// reach, hears the overlay.
TEST_F(AdOverlaysTest, NothingBeneathAnOverlayGetsAPressAndPressTargetAtAnswersTheOverlay) {
  engine.screen() = {1080, 2340, 480, 0, 63, 1080, 2167};
  const Button& game = GameButtonEverywhere();
  // The safe area runs from y = 63 to 63 + 2167 = 2230, so 2300 lies above it and the point {5, 5}
  // used below lies under it. A backdrop fitted to the safe area would let presses through at
  // both.
  const core::Vector2 inTheNotch{540, 2300};
  struct Cover {
    const char* name;
    std::function<bool()> show;
    const char* backdrop;
    const char* closeButton;
  };
  const Cover covers[] = {
      {"interstitial", [&] { return overlays.ShowFullScreen(Show(FullScreenShow::Kind::Interstitial)); },
       "AdFullScreenBackdrop", "AdCloseButton"},
      {"consent form", [&] { return overlays.ShowConsentForm([](bool) {}); }, "ConsentWindowBackdrop", "ConsentButton"},
      {"inspector", [&] { return overlays.ShowInspector({"Banner: loaded"}, [] {}); }, "InspectorWindowBackdrop",
       "InspectorCloseButton"},
  };
  for (const Cover& cover : covers) {
    ASSERT_TRUE(cover.show()) << cover.name;
    // The wait is for the interstitial, whose close button is pressed at the end of this round and
    // does not exist before 1 second.
    world.AdvanceRealTime(1.1);
    EXPECT_EQ(engine.ui().PressTargetAt({5, 5})->name(), cover.backdrop) << cover.name;
    for (const core::Vector2 at : {UiTestDriver::CenterOf(game.gameObject()), core::Vector2{5, 5}, inTheNotch}) {
      EXPECT_EQ(RootOf(engine.ui().PressTargetAt(at)), "AdOverlays") << cover.name << " at " << at.x << ", " << at.y;
    }
    world.input().PointerDown(inTheNotch);
    world.RunFrame();
    world.input().PointerUp(inTheNotch);
    world.RunFrame();
    world.Press(game.gameObject());
    EXPECT_EQ(gameClicks, 0) << "the game got a press through the " << cover.name;
    world.Press(Widget(cover.closeButton));
  }
  // This press also proves the zero counts above: the button does work, so it was the overlays
  // that kept the presses from it.
  world.Press(game.gameObject());
  EXPECT_EQ(gameClicks, 1) << "the game takes presses again once the overlays are gone";
}

class AdOverlaysAcrossScenesTest : public AdOverlaysTest {
 protected:
  // This is static because it runs before the base fixture exists: its result is the argument from
  // which the world is built.
  static EngineConfig TwoScenes() {
    EngineConfig config;
    for (int index : {0, 1}) {
      config.scenes.Register(index, "scene" + std::to_string(index), [](Engine& engine) {
        UiFactory ui(engine);
        ui.Canvas("SceneCanvas", 0);
      });
    }
    return config;
  }
  AdOverlaysAcrossScenesTest() : AdOverlaysTest(TwoScenes()) {}
};

TEST_F(AdOverlaysAcrossScenesTest, BannersAndAShowingVideoStayThroughASceneLoad) {
  (void)engine.LoadSceneAsync(0);
  world.RunFrame();
  overlays.ShowBanner(1, AdSize::Banner(), AdPosition::Top, PebbleGolf(), {});
  ASSERT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Rewarded)));
  world.AdvanceRealTime(1);
  // The pointer is kept only to compare identities. If the banner were rebuilt during the load,
  // banner(1) would return another object even though the screen looked the same.
  const GameObject* banner = overlays.banner(1);

  (void)engine.LoadSceneAsync(1);
  world.RunFrames(2);
  ASSERT_EQ(engine.activeScene().buildIndex(), 1);
  EXPECT_EQ(overlays.banner(1), banner) << "the banner was built again, or lost";
  EXPECT_TRUE(overlays.IsCoveringScreen());
  // The video played 1 second before the load, so 1 + 4.1 = 5.1 passes its end only if the
  // countdown went on through the scene change and did not start over.
  world.AdvanceRealTime(4.1);
  EXPECT_EQ(reports.Count("reward"), 1);
  world.Press(Widget("AdCloseButton"));
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "reward", "closed"}));
}

// The engine may remove every object (a scene builder that clears the world, the end of a
// run): what is still meant to be up comes back where it was, its countdown where it was.
TEST_F(AdOverlaysTest, WhatIsUpComesBackWhenTheEngineRemovesTheOverlays) {
  overlays.ShowBanner(1, AdSize::MediumRectangle(), AdPosition::BottomLeft, PebbleGolf(), {});
  overlays.ShowBanner(2, AdSize::Banner(), AdPosition::Top, PebbleGolf(), {});
  overlays.HideBanner(2);
  ASSERT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Rewarded)));
  world.AdvanceRealTime(2);

  engine.Destroy(*engine.Find("AdOverlays"));
  // The overlays are rebuilt from their own update, so frames have to run before the new root can
  // be found. Pointers into the old objects are of no use after this, which is why the banner is
  // asked for again.
  world.RunFrames(2);
  ASSERT_NE(engine.Find("AdOverlays"), nullptr);
  ASSERT_NE(overlays.banner(1), nullptr);
  EXPECT_EQ(overlays.banner(2), nullptr) << "a hidden banner came back shown";
  const Rect rect = UiFrameOf(*overlays.banner(1)).rect;
  EXPECT_NEAR(rect.width, 300, 0.5f);
  EXPECT_NEAR(rect.x, 0, 0.5f);
  // Two of the five seconds were played before the removal. A countdown that started over would
  // read 5 here, and the reward would not arrive after another 3.05 seconds.
  EXPECT_EQ(TextOf("AdCountdown"), "Reward in 3");
  world.AdvanceRealTime(3.05);
  EXPECT_EQ(reports.Count("reward"), 1);
  world.Press(Widget("AdCloseButton"));
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "reward", "closed"}));
}

// A callback may put up the next overlay at once, from inside the close of the last.
TEST_F(AdOverlaysTest, ACloseCallbackMayPutUpTheNextOverlay) {
  FullScreenShow first = Show(FullScreenShow::Kind::Interstitial);
  // The overlay must count as gone before this callback runs. If it still covered the screen, the
  // show below would be refused by the rule that only one thing is up at a time.
  first.onClosed = [this] {
    reports.lines.push_back("closed");
    EXPECT_FALSE(overlays.IsCoveringScreen());
    EXPECT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Rewarded)));
  };
  ASSERT_TRUE(overlays.ShowFullScreen(std::move(first)));
  world.AdvanceRealTime(1.1);
  world.Press(Widget("AdCloseButton"));
  EXPECT_TRUE(overlays.IsCoveringScreen());
  world.RunFrame();
  EXPECT_TRUE(Shown("AdLeaveButton")) << "the next ad is the video";
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"opened", "closed", "opened"}));
}

// ---------------------------------------------------------------------------------------
// Through the stand-in network

// The engine's own network puts its ads on this screen and steps it once a frame: a banner
// sits where the game keeps room for it, and a player who watches a video to its end and
// closes it gets the reward and the close in the frame's ad step, on the main thread.
TEST(AdOverlaysWithTheNetworkTest, APlayerWatchesAVideoAndClosesItThroughTheStandIn) {
  TestWorld world;
  Engine& engine = world.engine();
  AdNetwork& ads = engine.ads();
  // The network owns this presenter and steps it, so the test does not hook up an update of its
  // own as the fixture does. It also keeps no reference to the overlays and finds the drawn
  // objects through the engine.
  ads.SetPresenter(std::make_unique<AdOverlays>(engine));
  ads.SetDeliverEventsOnMainThread(true);
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> events;
  bool allOnTheMainThread = true;
  auto note = [&](std::string event) {
    return [&, event] {
      events.push_back(event);
      allOnTheMainThread = allOnTheMainThread && std::this_thread::get_id() == mainThread;
    };
  };

  std::shared_ptr<BannerView> banner =
      ads.CreateBannerView("standin-test/banner", AdSize::Banner(), AdPosition::TopRight);
  banner->LoadAd({});
  // The banner is asked to show before any time has passed for its load. It has to appear by
  // itself once the ad arrives, within the 2 seconds that also load the video.
  banner->Show();
  std::shared_ptr<RewardedAd> video;
  ads.LoadRewarded("standin-test/rewarded", {},
                   [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { video = std::move(ad); });
  world.AdvanceRealTime(2);
  ASSERT_NE(video, nullptr) << "no video loaded";
  const Rect wanted = AdLayout::BannerRect(AdSize::Banner(), AdPosition::TopRight, engine.screen());
  const GameObject* drawn = engine.ui().PressTargetAt(wanted.center());
  ASSERT_NE(drawn, nullptr) << "no banner at the top right";
  EXPECT_NEAR(UiFrameOf(*drawn).rect.x, wanted.x, 0.5f);

  FullScreenEvents handlers;
  handlers.fullScreenOpened = note("opened");
  handlers.fullScreenClosed = note("closed");
  video->SetEvents(handlers);
  video->Show([&](const Reward&) { note("reward")(); });
  world.AdvanceRealTime(5.5);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward"}));
  GameObject* close = engine.Find("AdCloseButton");
  ASSERT_NE(close, nullptr);
  world.Press(*close);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward", "closed"}));
  EXPECT_TRUE(allOnTheMainThread);
  EXPECT_EQ(engine.Find("AdFullScreen"), nullptr);
}

// ---------------------------------------------------------------------------------------
// Drawn

/// The overlays drawn by the GL renderer off screen over a plain play screen, written as
/// PNGs to look at (their paths are printed).
class AdOverlayScreenshotTest : public AdOverlaysTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  // The GL window is opened once for the whole group and shared by its tests, while each test gets
  // its own world and renderer.
  static void SetUpTestSuite() { window_.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window_.Close(); }

  void SetUp() override {
    // Without a usable GL window the tests are skipped and not failed. Skipping in SetUp also
    // keeps the test's body from running with no renderer.
    if (!window_) GTEST_SKIP() << window_.skipReason();
    window_->UpdateScreen(engine.screen());
    auto created = GlRenderer::Create(false);
    ASSERT_TRUE(created.renderer) << created.error;
    (void)engine.SetRenderer(std::move(created.renderer));
    // A stand-in for the play screen beneath: the sky, the ground and the HUD's buttons.
    UiFactory ui(engine);
    GameObject& canvas = ui.Canvas("PlayScreen", 0);
    canvas.GetComponent<Canvas>()->fitSafeArea = false;
    ui.Backdrop(canvas, "Sky", Color{0.42f, 0.62f, 0.85f, 1});
    ui.Panel(canvas, "Ground", UiAnchor::Bottom, {0, 0}, {4000, 420}, Color{0.36f, 0.4f, 0.36f, 1});
    ui.IconButton(canvas, "PauseButton", UiAnchor::TopRight, {-40, -40}, {110, 110}, "Pause",
                  ui.theme().colors.neutral);
    ui.RoundedPanel(canvas, "GasPedal", UiAnchor::BottomRight, {-60, 60}, {200, 300}, ui.theme().colors.go);
  }

  /// Draws a frame and writes it; the pixels for the checks.
  Pixels Shot(const std::string& name) {
    engine.RunFrame();
    Pixels pixels = ReadScreenPixels(engine.screen().width, engine.screen().height);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("parking-ad-" + name + ".png");
    std::string error;
    EXPECT_TRUE(WritePng(pixels, file, error)) << error;
    std::cout << "[ AdOverlays ] " << file.string() << "\n";
    return pixels;
  }
  // The colour's 0 to 1 parts are scaled to bytes and may differ by up to 4; alpha is ignored. For
  // a red of 0.09 the target is 22.95, so bytes 19 to 26 pass.
  static bool Near(const std::uint8_t* pixel, Color color) {
    const float want[3] = {color.r, color.g, color.b};
    for (int i = 0; i < 3; ++i) {
      if (std::abs(static_cast<float>(pixel[i]) - want[i] * 255.0f) > 4.0f) return false;
    }
    return true;
  }

  static inline OffscreenGlWindow window_;
};

TEST_F(AdOverlayScreenshotTest, TheRewardedVideoCoversThePlayScreen) {
  ASSERT_TRUE(overlays.ShowFullScreen(Show(FullScreenShow::Kind::Rewarded)));
  world.AdvanceRealTime(2.2);
  const Pixels pixels = Shot("rewarded");
  EXPECT_TRUE(Near(pixels.At(2, 2), PebbleGolf().background)) << "the play screen shows in the corner";
  const Rect tag = UiFrameOf(Widget("AdTag")).rect;
  EXPECT_TRUE(Near(pixels.At(static_cast<int>(tag.x + 3), static_cast<int>(tag.center().y)),
                   UiTheme::Standard().colors.caution))
      << "no yellow Ad tag";
}

TEST_F(AdOverlayScreenshotTest, TheConsentFormOverThePlayScreen) {
  overlays.ShowBanner(1, AdSize::Banner(), AdPosition::TopRight, PebbleGolf(), {});
  ASSERT_TRUE(overlays.ShowConsentForm([](bool) {}));
  world.RunFrame();
  const Pixels pixels = Shot("consent-form");
  const std::uint8_t* sky = pixels.At(40, kHeight / 2);
  // The sky's blue is 0.85 x 255, about 217, when nothing lies over it. The limit is 60 percent of
  // that, about 130, so the form's backdrop has to darken it clearly.
  EXPECT_LT(sky[2], 0.85f * 255 * 0.6f) << "the play screen is not dimmed behind the form";
}

TEST_F(AdOverlayScreenshotTest, BannersOverThePlayScreen) {
  // The second banner gets colours of its own, so the pixel check below can tell that its creative
  // was drawn and not the other banner's.
  AdCreative rectangle = PebbleGolf();
  rectangle.advertiser = "Moss & Fern";
  rectangle.headline = "Grow a garden in 5 min";
  rectangle.callToAction = "INSTALL";
  rectangle.background = {0.96f, 0.94f, 0.88f, 1};
  rectangle.accent = {0.25f, 0.55f, 0.35f, 1};
  overlays.ShowBanner(1, AdSize::Banner(), AdPosition::TopRight, PebbleGolf(), {});
  overlays.ShowBanner(2, AdSize::MediumRectangle(), AdPosition::BottomLeft, rectangle, {});
  world.RunFrame();
  const Pixels pixels = Shot("banners");
  const Rect box = AdLayout::BannerRect(AdSize::MediumRectangle(), AdPosition::BottomLeft, engine.screen());
  // The sample lies two pixels inside the left edge at mid height. It checks the place and the
  // colour together: a banner that was shifted or missing would show the play screen's ground or
  // sky here.
  EXPECT_TRUE(Near(pixels.At(static_cast<int>(box.x + 2), static_cast<int>(box.center().y)), rectangle.background));
}

}  // namespace
}  // namespace platform
