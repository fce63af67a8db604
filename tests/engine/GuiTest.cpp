#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Vector2.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/overlays/AdOverlays.h"
#include "platform/gui/Gui.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/NullRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

namespace platform {
namespace {

/// A component that draws whatever the test gives it, as a scene's component would.
class GuiProbe : public Component {
 public:
  std::function<void(Gui&)> draw;

 protected:
  void OnGUI() override {
    if (draw) draw(engine().gui());
  }
};

/// The arrow pad of the ball scene: a square at the bottom-left, half the shorter side,
/// three rows of repeat-buttons a third of it each, placed with flexible space.
struct Pad {
  struct Answers {
    bool up = false, left = false, right = false, down = false;
  };
  std::vector<std::pair<Gui::Pass, Answers>> passes;  // this frame's, in order

  void Draw(Gui& gui, float width, float height) {
    const float side = std::min(width, height) * 0.5f;
    GuiStyle style = gui.skin().button;
    style.fontSize = Gui::RoundHalfToEven(height * 0.05f);
    style.stretchWidth = style.stretchHeight = true;
    style.wordWrap = true;
    style.margin = {};
    const GuiLayoutOptions cell = GuiLayoutOptions::Size(side / 3, side / 3);
    Answers a;
    gui.BeginArea({0, height - side - 10, side, side});
    gui.BeginVertical();
    gui.BeginHorizontal();
    gui.FlexibleSpace();
    a.up = gui.RepeatButton("▲", style, cell);
    gui.FlexibleSpace();
    gui.EndHorizontal();
    gui.BeginHorizontal();
    a.left = gui.RepeatButton("◀", style, cell);
    gui.FlexibleSpace();
    a.right = gui.RepeatButton("▶", style, cell);
    gui.EndHorizontal();
    gui.BeginHorizontal();
    gui.FlexibleSpace();
    a.down = gui.RepeatButton("▼", style, cell);
    gui.FlexibleSpace();
    gui.EndHorizontal();
    gui.EndVertical();
    gui.EndArea();
    passes.emplace_back(gui.pass(), a);
  }
};

class GuiTest : public ::testing::Test {
 protected:
  void SetScreen(int width, int height) { engine.screen().Resize(width, height); }
  float W() const { return static_cast<float>(engine.screen().width); }
  float H() const { return static_cast<float>(engine.screen().height); }

  /// A live probe (started, so the GUI pass reaches it from the next frame).
  GuiProbe& Probe(std::function<void(Gui&)> draw) {
    GuiProbe& probe = engine.CreateObject("Probe").AddComponent<GuiProbe>();
    probe.draw = std::move(draw);
    world.RunFrame();
    return probe;
  }
  GuiProbe& PadProbe() {
    return Probe([this](Gui& gui) { pad.Draw(gui, W(), H()); });
  }
  void Frame() {
    pad.passes.clear();
    world.RunFrame();
  }

  /// The rect of the drawn element with this text (GUI pixels).
  Rect RectOf(const std::string& text) const {
    for (const Gui::Drawn& drawn : engine.gui().drawn()) {
      if (drawn.text == text) return drawn.rect;
    }
    ADD_FAILURE() << "nothing drawn reads " << text;
    return {};
  }
  /// The screen point (pixels, y up) at the middle of a GUI rect, where a finger goes.
  core::Vector2 Middle(const Rect& gui) const { return {gui.x + gui.width / 2, H() - (gui.y + gui.height / 2)}; }
  core::Vector2 MiddleOf(const std::string& text) const { return Middle(RectOf(text)); }
  const RenderFrame& LastFrame() { return dynamic_cast<NullRenderer&>(engine.renderer()).lastFrame(); }

  TestWorld world;
  Engine& engine = world.engine();
  ScriptedInputSource& input = world.input();
  Pad pad;
};

TEST(GuiRoundingTest, HalvesGoToTheEvenNeighbour) {
  const std::pair<float, int> cases[] = {
      {2.5f, 2},
      {3.5f, 4},
      {-2.5f, -2},
      {-3.5f, -4},
      {0.5f, 0},
      {1.5f, 2},
      {2.4f, 2},
      {2.6f, 3},
      {-2.6f, -3},
      {43.2f, 43},
      {0, 0},
      {36.0f, 36},
      // Type sizes that land on a half: 50 px × 0.05 and 25 px × 0.06.
      {50 * 0.05f, 2},
      {25 * 0.06f, 2},
      {1270 * 0.05f, 64},
      {1290 * 0.05f, 64},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(Gui::RoundHalfToEven(value), rounded) << value;
}

// The pad sits at the bottom-left, its side half the shorter screen side, each arrow a
// third of it, the flexible space pushing them to the middles and the ends of their rows.
TEST_F(GuiTest, PadOfThreeRowsIsLaidOutByFlexibleSpaceInEitherOrientation) {
  const std::pair<int, int> screens[] = {{1280, 720}, {720, 1280}};
  for (const auto& [width, height] : screens) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height);
    if (pad.passes.empty()) PadProbe();
    Frame();
    const float s = 360, top = static_cast<float>(height) - s - 10, third = s / 3;
    EXPECT_EQ(RectOf("▲"), (Rect{third, top, third, third}));
    EXPECT_EQ(RectOf("◀"), (Rect{0, top + third, third, third}));
    EXPECT_EQ(RectOf("▶"), (Rect{2 * third, top + third, third, third}));
    EXPECT_EQ(RectOf("▼"), (Rect{third, top + 2 * third, third, third}));
    // The renderer gets the same squares turned to its bottom-up pixels: "▼" is 10 px up.
    const auto& gui = LastFrame().gui;
    EXPECT_TRUE(std::any_of(gui.begin(), gui.end(), [&](const RenderFrame::UiDraw& d) {
      return d.image && d.rect == Rect{third, 10, third, third};
    }));
    EXPECT_EQ(pad.passes.size(), 2u) << "one layout pass and one draw pass a frame";
  }
}

// A component that leaves its groups open, or ends more than it began, spoils only its
// own layout: the next component's pad is laid out as ever.
TEST_F(GuiTest, UnbalancedCallsOfOneComponentLeaveTheNextOnesLayoutAlone) {
  const std::function<void(Gui&)> mistakes[] = {
      [](Gui& gui) {
        gui.BeginArea({500, 10, 100, 100});
        gui.BeginHorizontal();
        gui.Button("left open", gui.skin().button);
      },
      [](Gui& gui) {
        gui.EndVertical();
        gui.EndArea();
        gui.EndHorizontal();
      },
      [](Gui& gui) {
        gui.Window(
            7, {600, 100, 300, 200},
            [&](int) {
              gui.EndArea();  // nothing opened in here: must not close the window
              gui.BeginVertical();
              gui.Button("inside", gui.skin().button);
            },
            "w", gui.skin().window);
        gui.Button("after the window", gui.skin().button, GuiLayoutOptions::Size(50, 50));
      },
  };
  for (const auto& mistake : mistakes) {
    TestWorld fresh;
    Engine& e = fresh.engine();
    Pad freshPad;
    e.CreateObject("Careless").AddComponent<GuiProbe>().draw = mistake;
    e.CreateObject("Pad").AddComponent<GuiProbe>().draw = [&](Gui& gui) { freshPad.Draw(gui, 1280, 720); };
    fresh.RunFrames(2);
    auto rectOf = [&](const std::string& text) -> Rect {
      for (const Gui::Drawn& drawn : e.gui().drawn()) {
        if (drawn.text == text) return drawn.rect;
      }
      return {-1, -1, 0, 0};
    };
    EXPECT_EQ(rectOf("▲"), (Rect{120, 350, 120, 120}));
    const Rect inside = rectOf("inside"), after = rectOf("after the window");
    EXPECT_TRUE(inside.width == 0 || inside.x >= 600) << "laid out in its window";
    EXPECT_TRUE(after.width == 0 || after.x < 600) << "laid out on the screen again";
  }
}

// A held arrow answers true on both passes of every frame while its pointer stays down
// over it, false once the pointer is off it or up; mouse and finger alike.
TEST_F(GuiTest, RepeatButtonIsTrueOnEveryPassWhileItsPointerIsHeldOverIt) {
  struct Device {
    const char* name;
    std::function<void(ScriptedInputSource&, core::Vector2)> down, move, up;
  };
  const Device devices[] = {
      {"mouse", [](ScriptedInputSource& in, core::Vector2 at) { in.PointerDown(at); },
       [](ScriptedInputSource& in, core::Vector2 at) { in.PointerMove(at); },
       [](ScriptedInputSource& in, core::Vector2 at) { in.PointerUp(at); }},
      {"finger", [](ScriptedInputSource& in, core::Vector2 at) { in.TouchBegin(3, at); },
       [](ScriptedInputSource& in, core::Vector2 at) { in.TouchMove(3, at); },
       [](ScriptedInputSource& in, core::Vector2 at) { in.TouchEnd(3, at); }},
  };
  PadProbe();
  Frame();
  for (const Device& device : devices) {
    SCOPED_TRACE(device.name);
    const core::Vector2 up = MiddleOf("▲");
    auto everyPass = [&](bool expected) {
      ASSERT_EQ(pad.passes.size(), 2u);
      for (const auto& [pass, answers] : pad.passes) {
        EXPECT_EQ(answers.up, expected) << (pass == Gui::Pass::Layout ? "layout pass" : "draw pass");
        EXPECT_FALSE(answers.left || answers.right || answers.down);
      }
    };
    device.down(input, up);
    for (int frame = 0; frame < 5; ++frame) {
      Frame();
      everyPass(true);
    }
    device.move(input, {up.x + 200, up.y + 200});  // slid off the arrow: it lets go
    Frame();
    everyPass(false);
    device.move(input, up);  // and back over it: still the same press
    Frame();
    everyPass(true);
    device.up(input, up);
    Frame();
    everyPass(false);
    Frame();
    everyPass(false);
  }
}

// Two thumbs: one holds "▶" while the other presses, slides over and lifts off "◀" or
// taps empty screen. The first thumb's arrow never lets go.
TEST_F(GuiTest, AFingerKeepsItsRepeatButtonWhileAnotherFingerMovesOrLifts) {
  PadProbe();
  Frame();
  const core::Vector2 right = MiddleOf("▶"), left = MiddleOf("◀"), empty{W() - 50, H() - 50};
  input.TouchBegin(0, right);
  Frame();
  ASSERT_TRUE(pad.passes.back().second.right);

  struct Step {
    const char* what;
    std::function<void()> act;
    bool left;
  };
  const Step steps[] = {
      {"second finger down on the left arrow", [&] { input.TouchBegin(1, left); }, true},
      {"second finger moves on it",
       [&] {
         input.TouchMove(1, {left.x + 5, left.y + 5});
       },
       true},
      {"second finger slides onto the right arrow", [&] { input.TouchMove(1, right); }, false},
      {"second finger lifts there", [&] { input.TouchEnd(1, right); }, false},
      {"a third finger taps empty screen", [&] { input.TouchBegin(2, empty); }, false},
      {"and drags",
       [&] {
         input.TouchMove(2, {empty.x - 30, empty.y});
       },
       false},
      {"and lifts",
       [&] {
         input.TouchEnd(2, {empty.x - 30, empty.y});
       },
       false},
      {"the second finger is cancelled by the system", [&] { input.TouchBegin(1, left); }, true},
      {"", [&] { input.TouchCancel(1); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Frame();
    for (const auto& [pass, answers] : pad.passes) {
      EXPECT_TRUE(answers.right);
      EXPECT_EQ(answers.left, step.left);
    }
  }
  input.TouchEnd(0, right);
  Frame();
  EXPECT_FALSE(pad.passes.back().second.right);
}

// The pad hidden for a frame (the game-over window) forgets the finger that was on it:
// shown again, it waits for a new press.
TEST_F(GuiTest, AButtonNotDrawnForAFrameForgetsItsPress) {
  bool shown = true;
  Probe([&](Gui& gui) {
    if (shown) pad.Draw(gui, W(), H());
  });
  Frame();
  const core::Vector2 up = MiddleOf("▲");
  input.TouchBegin(0, up);
  Frame();
  ASSERT_TRUE(pad.passes.back().second.up);
  shown = false;
  Frame();
  shown = true;
  for (int frame = 0; frame < 3; ++frame) {
    input.TouchMove(0, {up.x + static_cast<float>(frame), up.y});
    Frame();
    EXPECT_FALSE(pad.passes.back().second.up);
  }
  input.TouchEnd(0, up);
  Frame();
  input.TouchBegin(1, up);
  Frame();
  EXPECT_TRUE(pad.passes.back().second.up) << "a new press holds it again";
}

// A plain button answers true once, on the frame its pointer lifts over it, and only if
// that pointer went down on it.
TEST_F(GuiTest, ButtonFiresOnceOnReleaseOverItOnly) {
  std::vector<std::pair<Gui::Pass, bool>> answers;
  Probe([&](Gui& gui) { answers.emplace_back(gui.pass(), gui.Button({100, 100, 200, 80}, "Go", gui.skin().button)); });
  const core::Vector2 on = Middle({100, 100, 200, 80}), off{600, 100};
  struct Case {
    const char* what;
    core::Vector2 down, up;
    bool finger;
    int clicks;
  };
  const Case cases[] = {
      {"mouse pressed and released on it", on, on, false, 1},
      {"finger pressed and lifted on it", on, on, true, 1},
      {"mouse pressed on it, released elsewhere", on, off, false, 0},
      {"finger pressed on it, lifted elsewhere", on, off, true, 0},
      {"pressed elsewhere, released on it", off, on, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    if (c.finger) {
      input.TouchBegin(0, c.down);
    } else {
      input.PointerDown(c.down);
    }
    world.RunFrames(3);
    if (c.finger) {
      input.TouchMove(0, c.up);
    } else {
      input.PointerMove(c.up);
    }
    world.RunFrame();
    if (c.finger) {
      input.TouchEnd(0, c.up);
    } else {
      input.PointerUp(c.up);
    }
    world.RunFrames(3);
    const int clicks =
        static_cast<int>(std::count_if(answers.begin(), answers.end(), [](const auto& a) { return a.second; }));
    EXPECT_EQ(clicks, c.clicks);
    for (const auto& [pass, answer] : answers) {
      if (answer) {
        EXPECT_EQ(pass, Gui::Pass::Draw) << "a click counts on the drawing pass";
      }
    }
  }
}

// A button's face: at rest, lighter under a mouse, darker while held. A phone's pointer
// stays where the last finger lifted, so without a mouse nothing hovers.
TEST_F(GuiTest, ButtonFaceShowsRestHoverAndHeld) {
  const Rect rect{100, 100, 200, 80};
  Probe([&](Gui& gui) { gui.RepeatButton(rect, "Go", gui.skin().button); });
  const GuiStyle& style = engine.gui().skin().button;
  auto face = [&]() -> Color {
    for (const RenderFrame::UiDraw& draw : LastFrame().gui) {
      if (draw.image) return draw.color;
    }
    return Color::clear();
  };
  world.RunFrame();
  EXPECT_EQ(face(), style.normalBackground);
  input.PointerMove(Middle(rect));
  world.RunFrame();
  EXPECT_EQ(face(), style.hoverBackground);
  input.PointerDown(Middle(rect));
  world.RunFrames(2);
  EXPECT_EQ(face(), style.activeBackground);
  input.PointerUp(Middle(rect));
  input.SetMousePresent(false);
  world.RunFrames(2);
  EXPECT_EQ(face(), style.normalBackground);
  EXPECT_NE(style.hoverBackground, style.normalBackground);
  EXPECT_NE(style.activeBackground, style.normalBackground);
}

// The game-over window of the ball scene: its contents are placed from its own top-left
// corner, it hands back its rectangle, its title sits in its top strip, and a press on a
// button inside it reaches that button.
TEST_F(GuiTest, WindowPlacesItsContentsFromItsCornerAndReturnsItsRect) {
  SetScreen(1280, 720);
  Rect returned;
  int restarts = 0, dismissals = 0;
  Probe([&](Gui& gui) {
    const Rect bounds{0.15f * W(), 0.33f * H(), 0.7f * W(), 0.33f * H()};
    GuiStyle windowStyle = gui.skin().window;
    windowStyle.fontSize = static_cast<int>(H() * 0.03f);
    returned = gui.Window(
        0, bounds,
        [&](int) {
          GuiStyle style = gui.skin().button;
          style.fontSize = static_cast<int>(H() * 0.02f);
          style.stretchHeight = true;
          const float w = bounds.width, h = bounds.height;
          gui.Label({10, 10, 50, 20}, "corner", gui.skin().label);
          gui.BeginArea({0.15f * w, 0.25f * h, 0.7f * w, 0.55f * h});
          gui.BeginVertical();
          if (gui.Button("Restart Game", style)) ++restarts;
          if (gui.Button("Dismiss", style)) ++dismissals;
          gui.EndVertical();
          gui.EndArea();
        },
        "Game Over. Want to play again?", windowStyle);
  });
  const Rect bounds{192, 237.6f, 896, 237.6f};
  EXPECT_EQ(returned, bounds);
  EXPECT_EQ(RectOf("corner"), (Rect{bounds.x + 10, bounds.y + 10, 50, 20}));

  const GuiOffset m = engine.gui().skin().button.margin;
  const Rect area{bounds.x + 0.15f * bounds.width, bounds.y + 0.25f * bounds.height, 0.7f * bounds.width,
                  0.55f * bounds.height};
  const Rect restart = RectOf("Restart Game"), dismiss = RectOf("Dismiss");
  EXPECT_FLOAT_EQ(restart.x, area.x + static_cast<float>(m.left));
  EXPECT_FLOAT_EQ(restart.width, area.width - static_cast<float>(m.horizontal()));
  EXPECT_FLOAT_EQ(restart.y, area.y + static_cast<float>(m.top));
  // The two share the area's height, one margin between them.
  EXPECT_FLOAT_EQ(restart.height, dismiss.height);
  EXPECT_NEAR(dismiss.yMax() + static_cast<float>(m.bottom), area.yMax(), 1e-3f);
  EXPECT_NEAR(dismiss.y - restart.yMax(), static_cast<float>(std::max(m.bottom, m.top)), 1e-3f);

  const Rect title = RectOf("Game Over. Want to play again?");
  EXPECT_FLOAT_EQ(title.y, bounds.y);
  EXPECT_LE(title.yMax(), area.y);
  EXPECT_GE(title.height, 21.0f);  // room for its 21 px type

  input.TouchBegin(0, MiddleOf("Dismiss"));
  world.RunFrame();
  input.TouchEnd(0, MiddleOf("Dismiss"));
  world.RunFrames(2);
  EXPECT_EQ(dismissals, 1);
  EXPECT_EQ(restarts, 0);
}

// The ball scene's coin label over the whole screen, aligned lower-right, goes to the
// renderer as one text over the whole screen with that alignment and its pixel size.
TEST_F(GuiTest, LabelOverTheScreenKeepsItsAlignmentAndTypeSize) {
  const std::pair<int, int> screens[] = {{1280, 720}, {720, 1280}, {640, 250}};
  bool made = false;
  for (const auto& [width, height] : screens) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height);
    if (!made) {
      Probe([this](Gui& gui) {
        GuiStyle coins;
        coins.alignment = TextAnchor::LowerRight;
        coins.fontSize = Gui::RoundHalfToEven(H() * 0.06f);
        coins.textColor = Color::green();
        gui.Label({0, 0, W(), H()}, "Coins: 8", coins);
      });
      made = true;
    }
    world.RunFrame();
    const auto& gui = LastFrame().gui;
    ASSERT_EQ(gui.size(), 1u);
    ASSERT_NE(gui[0].text, nullptr);
    EXPECT_EQ(gui[0].text->text, "Coins: 8");
    EXPECT_EQ(gui[0].text->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(gui[0].text->fontSize, Gui::RoundHalfToEven(static_cast<float>(height) * 0.06f));
    EXPECT_EQ(gui[0].scale, 1.0f) << "GUI type sizes are pixels";
    EXPECT_EQ(gui[0].rect, (Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}));
    EXPECT_EQ(gui[0].color, Color::green());
  }
  // 250 px × 0.06 = 15 exactly; 1280 × 0.06 = 76.8; 720 × 0.06 = 43.2.
  EXPECT_EQ(engine.gui().drawn().back().fontSize, 15);
}

// The GUI draws over the game's canvases and under the ad overlays; it takes the presses
// on its controls before the canvases under it, and an overlay takes every press before it.
TEST_F(GuiTest, GuiSitsBetweenTheGameCanvasesAndTheAdOverlays) {
  UiFactory ui(engine);
  int gameClicks = 0;
  GameObject& canvas = ui.Canvas("GameCanvas", 20);
  Image& face = ui.Backdrop(canvas, "GameButton", Color::gray());
  face.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++gameClicks; });
  PadProbe();
  Frame();
  EXPECT_EQ(LastFrame().canvases.size(), 1u);
  EXPECT_EQ(LastFrame().canvasesUnderGui, 1u);

  // A press on an arrow is the arrow's, not the game button's under it; one beside the
  // pad is the game button's.
  world.Press(face.gameObject());  // presses its middle, clear of the pad
  EXPECT_EQ(gameClicks, 1);
  input.PointerDown(MiddleOf("▲"));
  Frame();
  EXPECT_TRUE(pad.passes.back().second.up);
  input.PointerUp(MiddleOf("▲"));
  Frame();
  EXPECT_EQ(gameClicks, 1);
  EXPECT_FALSE(engine.ui().PressTargetAt(MiddleOf("▲")));
  EXPECT_TRUE(engine.ui().IsPointerOverUI(MiddleOf("▲")));
}

TEST_F(GuiTest, NothingIsPressedThroughAFullScreenAd) {
  AdOverlays overlays(engine);
  engine.onInputHandled += core::Callback<>::FromLambda([&] { overlays.Update(engine.time().realtimeSinceStartup()); });
  int clicks = 0;
  PadProbe();
  Probe([&](Gui& gui) {
    if (gui.Button({W() - 200, 20, 180, 60}, "Back", gui.skin().button)) ++clicks;
  });
  Frame();
  const core::Vector2 right = MiddleOf("▶"), up = MiddleOf("▲"), back = MiddleOf("Back");
  input.TouchBegin(0, right);  // held as the ad comes up
  Frame();
  ASSERT_TRUE(pad.passes.back().second.right);

  FullScreenShow show;
  show.kind = FullScreenShow::Kind::Interstitial;
  show.videoSeconds = 5;
  show.closeAfterSeconds = 1;
  ASSERT_TRUE(overlays.ShowFullScreen(std::move(show)));
  Frame();
  EXPECT_GT(LastFrame().canvases.size(), LastFrame().canvasesUnderGui) << "the ad draws over the GUI";
  EXPECT_FALSE(pad.passes.back().second.right) << "the ad took the held arrow";

  input.TouchEnd(0, right);
  Frame();
  input.TouchBegin(1, up);
  Frame();
  EXPECT_FALSE(pad.passes.back().second.up);
  input.TouchEnd(1, up);
  Frame();
  input.PointerDown(back);
  Frame();
  input.PointerUp(back);
  world.RunFrames(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(pad.passes.back().second.right);
}

}  // namespace
}  // namespace platform
