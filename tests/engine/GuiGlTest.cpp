/*
 * Draws the immediate-mode GUI with the real GL renderer and judges the result by pixels read back
 * from the window. A test hands Draw a callback, which a probe component runs from OnGUI; Frame
 * then advances the world and returns the screen's pixels. The window is shared by the whole
 * suite, while the world, engine and renderer are new for each test. GUI rectangles measure y from
 * the top and the pixels count it from the bottom, so expected positions have to be turned over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/overlays/AdWidgets.h"
#include "platform/gui/Gui.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "tests/engine/OffscreenGlWindow.h"

namespace platform {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class GuiProbe : public Component {
 public:
  std::function<void(Gui&)> draw;

 protected:
  void OnGUI() override {
    if (draw) draw(engine().gui());
  }
};

// Compares red, green and blue only, each less than 40 away: 216 to 255 passes for 255, 0 to 39
// for 0.
bool Is(const std::uint8_t* pixel, int r, int g, int b) {
  return std::abs(pixel[0] - r) < 40 && std::abs(pixel[1] - g) < 40 && std::abs(pixel[2] - b) < 40;
}

/// The GUI drawn by the GL renderer into a hidden 1280 x 720 window.
class GuiGlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window_.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window_.Close(); }
  void SetUp() override {
    // The skip returns from SetUp, so no renderer is created without a window.
    if (!window_) GTEST_SKIP() << window_.skipReason();
    window_->UpdateScreen(engine.screen());
    auto created = GlRenderer::Create(false);
    ASSERT_TRUE(created.renderer) << created.error;
    (void)engine.SetRenderer(std::move(created.renderer));
  }

  // The callback is only stored here and runs during Frame, so whatever it captures by reference
  // must still be alive then.
  void Draw(std::function<void(Gui&)> draw) {
    engine.CreateObject("Probe").AddComponent<GuiProbe>().draw = std::move(draw);
  }
  Pixels Frame() {
    world.RunFrames(2);  // the first frame starts the probe
    return ReadScreenPixels(engine.screen().width, engine.screen().height);
  }
  float W() const { return static_cast<float>(engine.screen().width); }
  float H() const { return static_cast<float>(engine.screen().height); }

  static inline OffscreenGlWindow window_;
  TestWorld world;
  // Refers into world, so it must stay declared after it.
  Engine& engine = world.engine();
};

// Layers, bottom to top: a game canvas (red), the GUI (a blue box), an overlay canvas
// sorted above the GUI (a yellow square in the box's middle).
TEST_F(GuiGlTest, GuiDrawsOverTheGameCanvasesAndUnderTheOverlays) {
  UiFactory ui(engine);
  GameObject& game = ui.Canvas("Game", 20);
  ui.Backdrop(game, "Red", Color::red());
  GameObject& overlay = ui.Canvas("Overlay", AdWidgets::kBannerSortOrder);
  // A reference equal to the window's size keeps the canvas at one unit per pixel, so the square
  // spans x 590 to 690 and y 310 to 410.
  overlay.GetComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
  ui.Panel(overlay, "Yellow", {0.5f, 0.5f}, {0, 0}, {100, 100}, Color{1, 1, 0, 1});
  Draw([](Gui& gui) {
    GuiStyle box;
    box.normalBackground = Color::blue();
    // Centred on (640, 360), the box covers y 160 to 560 counted from either edge. The sample at
    // (500, 300) is inside it but clear of the yellow square.
    gui.Box({440, 160, 400, 400}, "", box);
  });
  const Pixels pixels = Frame();
  EXPECT_TRUE(Is(pixels.At(640, 360), 255, 255, 0)) << "the overlay over the GUI";
  EXPECT_TRUE(Is(pixels.At(500, 300), 0, 0, 255)) << "the GUI over the game's canvas";
  EXPECT_TRUE(Is(pixels.At(100, 100), 255, 0, 0)) << "the game's canvas beside the GUI";
}

// The ball scene's screen: the coin label's green ink lands in the bottom-right corner
// only, each arrow of the pad shows its light triangle in its button, and the game-over
// window shows its title. The picture is kept for a look.
TEST_F(GuiGlTest, CoinLabelPadAndWindowLandWhereTheyAreDrawn) {
  Draw([this](Gui& gui) {
    GuiStyle coins;
    coins.alignment = TextAnchor::LowerRight;
    coins.fontSize = Gui::RoundHalfToEven(H() * 0.06f);
    coins.textColor = Color::green();
    gui.Label({0, 0, W(), H()}, "Coins: 3", coins);

    const float side = std::min(W(), H()) * 0.5f;
    GuiStyle pad = gui.skin().button;
    pad.fontSize = Gui::RoundHalfToEven(H() * 0.05f);
    pad.stretchWidth = pad.stretchHeight = pad.wordWrap = true;
    // Without margins three cells of 120 px fill the 360 px side exactly, which the sampled
    // positions below rely on.
    pad.margin = {};
    const auto cell = GuiLayoutOptions::Size(side / 3, side / 3);
    gui.BeginArea({0, H() - side - 10, side, side});
    gui.BeginVertical();
    // A null entry becomes flexible space: two equal ones centre the arrow in the outer rows, a
    // single one pushes the middle row's arrows to the ends.
    const char* rows[3][3] = {{nullptr, "▲", nullptr}, {"◀", nullptr, "▶"}, {nullptr, "▼", nullptr}};
    for (const auto& row : rows) {
      gui.BeginHorizontal();
      for (const char* key : row) {
        if (key) {
          gui.RepeatButton(key, pad, cell);
        } else {
          gui.FlexibleSpace();
        }
      }
      gui.EndHorizontal();
    }
    gui.EndVertical();
    gui.EndArea();

    GuiStyle window = gui.skin().window;
    window.fontSize = static_cast<int>(H() * 0.03f);
    // At 1280 x 720 this is x 704 to 1216, y 36 to 324 from the top, clear of both the pad and the
    // coin label's corner.
    const Rect bounds{0.55f * W(), 0.05f * H(), 0.4f * W(), 0.4f * H()};
    gui.Window(
        0, bounds,
        [&](int) {
          GuiStyle button = gui.skin().button;
          button.fontSize = static_cast<int>(H() * 0.02f);
          button.stretchHeight = button.wordWrap = true;
          // Measured from the window's own corner, not the screen's; starting a quarter of the way
          // down leaves the title strip free.
          gui.BeginArea({0.15f * bounds.width, 0.25f * bounds.height, 0.7f * bounds.width, 0.55f * bounds.height});
          gui.BeginVertical();
          gui.Button("Restart Game", button);
          gui.Button("Dismiss", button);
          gui.EndVertical();
          gui.EndArea();
        },
        "Game Over. Want to play again?", window);
  });
  const Pixels pixels = Frame();
  std::string error;
  const std::string file = ::testing::TempDir() + "gui_ball_screen.png";
  EXPECT_TRUE(WritePng(pixels, file, error)) << error;
  std::printf("picture: %s\n", file.c_str());

  int inCorner = 0, elsewhere = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Blended glyph edges too far from pure green are skipped, so they count neither for the
      // corner (x above 960, y below 90) nor against it.
      if (!Is(pixels.At(x, y), 0, 255, 0)) continue;
      (x > kWidth * 3 / 4 && y < kHeight / 8 ? inCorner : elsewhere)++;
    }
  }
  EXPECT_GT(inCorner, 200);
  EXPECT_EQ(elsewhere, 0);

  // Arrow cells (bottom-up pixels): the pad's bottom edge is 10 px up, cells of 120 px.
  const int cells[4][2] = {{180, 310}, {60, 190}, {300, 190}, {180, 70}};
  for (const auto& cell : cells) {
    EXPECT_GT(pixels.At(cell[0], cell[1])[0], 200) << "a light arrow in the middle of " << cell[0] << "," << cell[1];
    // A cell reaches 60 px from its middle, so 55 px down and left lands 5 px inside its corner,
    // away from the glyph.
    EXPECT_LT(pixels.At(cell[0] - 55, cell[1] - 55)[0], 160) << "the button's face around it";
  }
}

// Word wrap keeps a long caption inside its label's width, on more lines; without it the
// line runs past the label's edge.
TEST_F(GuiGlTest, WordWrapKeepsTextInsideItsWidth) {
  // Captured by reference and read again on each pass, so one probe serves both rounds of the
  // loop.
  bool wrap = true;
  const Rect label{100, 100, 240, 300};
  Draw([&](Gui& gui) {
    GuiStyle style;
    style.fontSize = 32;
    style.wordWrap = wrap;
    gui.Label(label, "Game Over. Want to play again?", style);
  });
  for (const bool wrapped : {true, false}) {
    SCOPED_TRACE(wrapped ? "wrapped" : "one line");
    wrap = wrapped;
    const Pixels pixels = Frame();
    // The limits start reversed so that the first inked pixel sets both. With no ink, rows stays 0
    // and right stays 0, which fails a check in either round.
    int right = 0, left = kWidth, rows = 0;
    for (int y = 0; y < kHeight; ++y) {
      bool inked = false;
      for (int x = 0; x < kWidth; ++x) {
        if (pixels.At(x, y)[0] < 128) continue;
        inked = true;
        left = std::min(left, x);
        right = std::max(right, x);
      }
      // Counts pixel rows holding ink, not lines of text: two lines of 32 px type account for
      // about 64, hence the bound below.
      rows += inked ? 1 : 0;
    }
    EXPECT_GE(left, 100);
    if (wrapped) {
      // The label's right edge: 100 + 240 = 340.
      EXPECT_LE(right, 340) << "inside the label";
      EXPECT_GT(rows, 32 * 2) << "on three lines or more";
    } else {
      EXPECT_GT(right, 340) << "past the label's edge";
      EXPECT_LT(rows, 40) << "on one line";
    }
  }
}

}  // namespace
}  // namespace platform
