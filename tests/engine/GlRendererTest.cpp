#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/device/DeviceServices.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShadowQuality.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "tests/engine/OffscreenGlWindow.h"

using core::Vector3;
using platform::Color;
using platform::GameObject;
using platform::Pixels;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// In bytes the sky is about (26, 51, 153), the front (26, 204, 51) and the back (230, 26, 26). Any
// two of them differ by more than 100 in at least one channel, far beyond the slack in Near(), so
// a wrong face or an empty spot cannot pass for the expected colour. Keep that distance when
// changing a colour.
constexpr Color kSky{0.1f, 0.2f, 0.6f, 1};
constexpr Color kFront{0.1f, 0.8f, 0.2f, 1};
constexpr Color kBack{0.9f, 0.1f, 0.1f, 1};

/// A unit box whose face towards -z (the camera's side) is green and the far face red,
/// so a wrong winding or depth test shows the wrong colour in the middle.
std::shared_ptr<const platform::Mesh> TwoToneBox() {
  auto box = std::make_shared<platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
  // Colours run parallel to the normals, one per vertex and in the same order. The loop appends,
  // so it relies on the box arriving without colours. Side faces have a z normal of 0, fall
  // between the two limits and come out grey.
  for (const Vector3& n : box->normals) {
    box->colors.push_back(n.z < -0.5f ? kFront : n.z > 0.5f ? kBack : Color::gray());
  }
  return box;
}

::testing::AssertionResult Near(const std::uint8_t* pixel, Color expected) {
  // Works on the 0..255 scale with a slack of 3 per channel, which absorbs rounding: 0.1 becomes
  // 25.5, so bytes 23 to 28 pass. Alpha is not compared. The result also converts to bool, which
  // lets a test use it as a plain condition.
  const float want[3] = {expected.r, expected.g, expected.b};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(static_cast<float>(pixel[i]) - want[i] * 255.0f) > 3.0f) {
      return ::testing::AssertionFailure()
             << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", " << int(pixel[2]) << ") is not ("
             << want[0] * 255 << ", " << want[1] * 255 << ", " << want[2] * 255 << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

/// One hidden off-screen window for the whole suite; each test gets a fresh engine
/// drawing with a GL renderer lit only by an even white light, so colours come out as given.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window_.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window_.Close(); }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << window_.skipReason();
    window_->UpdateScreen(engine.screen());
    auto created = platform::GlRenderer::Create(false);
    ASSERT_TRUE(created.renderer) << created.error;
    renderer = created.renderer.get();
    renderer->lighting.sun = Color::black();
    renderer->lighting.ambient = Color::white();
    (void)engine.SetRenderer(std::move(created.renderer));
  }

  // Adds a camera that looks along +z until a test turns it. Depth orders the cameras: one with a
  // higher depth draws later and ends up on top, which the first test uses to cover one view with
  // another.
  platform::Camera& AddCamera(const Vector3& position, float depth = 0) {
    GameObject& object = engine.CreateObject("Camera");
    object.transform().SetPosition(position);
    auto& camera = object.AddComponent<platform::Camera>();
    camera.backgroundColor = kSky;
    camera.depth = depth;
    return camera;
  }
  platform::MeshRenderer& AddBox(const Vector3& position) {
    GameObject& object = engine.CreateObject("Box");
    object.transform().SetPosition(position);
    auto& mesh = object.AddComponent<platform::MeshRenderer>();
    // The boxes of one test share a single mesh, so a test that wants a different shape replaces
    // the pointer and leaves the mesh itself alone.
    mesh.mesh = box;
    return mesh;
  }
  /// A canvas whose reference units are the screen's pixels.
  GameObject& PixelCanvas(platform::UiFactory& ui) {
    GameObject& canvas = ui.Canvas("Canvas", 0);
    // With the reference resolution equal to the window size the canvas scale is 1, so a panel of
    // 80 by 60 units covers 80 by 60 pixels and the sizes in the tests can be read as pixels.
    canvas.GetComponent<platform::Canvas>()->referenceResolution = {kWidth, kHeight};
    return canvas;
  }
  // Runs exactly one engine frame and then copies the screen. Each call moves the engine on, so
  // two calls in a test compare two successive frames, and a change made to the scene shows up
  // only after the next call.
  Pixels Frame() {
    engine.RunFrame();
    return platform::ReadScreenPixels(engine.screen().width, engine.screen().height);
  }

  static inline platform::OffscreenGlWindow window_;
  // The order of these members matters: engine is a reference obtained from world, so world must
  // be constructed first. Both go away with the test object, while the window stays until the
  // suite ends, so the GL context is still there during that cleanup.
  platform::TestWorld world;
  platform::Engine& engine = world.engine();
  platform::GlRenderer* renderer = nullptr;
  std::shared_ptr<const platform::Mesh> box = TwoToneBox();
};

// The unit box at z = 3 has its near face at z = 2.5, straight ahead of the camera. The middle
// pixel (80, 60) must show that green face, while pixels one step in from two opposite corners
// must still be background.
TEST_F(GlRendererTest, BoxInFrontOfTheCameraFillsTheMiddleAndTheSkyTheCorners) {
  AddCamera({0, 0, 0});
  AddBox({0, 0, 3});
  const Pixels pixels = Frame();
  ASSERT_EQ(pixels.width, kWidth);
  EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight / 2), kFront));
  EXPECT_TRUE(Near(pixels.At(1, 1), kSky));
  EXPECT_TRUE(Near(pixels.At(kWidth - 2, kHeight - 2), kSky));

  // Seen from behind, the red face is the near one.
  AddCamera({0, 0, 6}, 1).transform().SetRotation(core::Quaternion::Euler(0, 180, 0));
  EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), kBack));
}

// Draws a scene with the GL renderer, then lets the null renderer count the same unchanged scene
// and compares the figures. The expected numbers are not written down here, so a change in how
// draws are counted has to be made in both renderers.
TEST_F(GlRendererTest, CountsWhatItDrawsAsTheNullRendererDoes) {
  platform::Camera& main = AddCamera({0, 0, 0});
  // Depth -1 puts this camera ahead of the main one, and its texture target makes it count as an
  // off-screen view.
  platform::Camera& mirror = AddCamera({0, 0, 0}, -1);
  mirror.targetTexture = std::make_shared<platform::RenderTexture>(32, 16);
  // Clears bit 3 and leaves the other layers visible, so the box moved to layer 3 below is left
  // out of the main camera's draw calls. The third box has no mesh and tests that both renderers
  // treat an empty one alike.
  main.cullingMask = ~(1u << 3);
  AddBox({0, 0, 3});
  AddBox({1, 0, 3}).gameObject().SetLayer(3);
  AddBox({2, 0, 3}).mesh = nullptr;
  engine.RunFrame();
  const platform::RenderStats drawn = renderer->stats();
  platform::NullRenderer counter;
  counter.Render(engine, 0);
  EXPECT_EQ(drawn.camerasDrawn, counter.stats().camerasDrawn);
  EXPECT_EQ(drawn.textureTargets, counter.stats().textureTargets);
  EXPECT_EQ(drawn.drawCalls, counter.stats().drawCalls);
  EXPECT_EQ(drawn.triangles, counter.stats().triangles);
  EXPECT_EQ(drawn.frames, 1);
}

TEST_F(GlRendererTest, RenderTextureGetsItsCameraAndAnImageShowsIt) {
  AddBox({0, 0, 3});
  // The lower depth has the rear view drawn before the screen camera. The UI image that shows the
  // texture therefore finds this frame's picture in it.
  platform::Camera& rear = AddCamera({0, 0, 0}, -1);
  auto texture = std::make_shared<platform::RenderTexture>(64, 32, "RearView");
  rear.targetTexture = texture;
  // The screen camera looks away from the box, at nothing.
  AddCamera({0, 0, 0}).transform().SetRotation(core::Quaternion::Euler(0, 180, 0));

  platform::UiFactory ui(engine);
  GameObject& canvas = PixelCanvas(ui);
  platform::Image& view = ui.Panel(canvas, "RearView", {0, 0}, {0, 0}, {40, 40}, Color::white());
  // The white tint leaves the texture's colours unchanged, so the image can be compared with the
  // same green as the box itself.
  view.renderTexture = texture;

  const Pixels screen = Frame();
  // Both cameras clear to the same sky, so the box is what tells them apart: green in the middle
  // of the screen would mean the rear view went to the wrong target. The 40 by 40 image sits in a
  // corner, clear of this pixel.
  EXPECT_TRUE(Near(screen.At(kWidth / 2, kHeight / 2), kSky)) << "the rear camera drew onto the screen";
  const platform::GlRenderTarget* target = platform::GlRenderTarget::Existing(*texture);
  ASSERT_NE(target, nullptr);
  // Reads the texture's own framebuffer at its own size of 64 by 32, so its middle is (32, 16).
  // Checking it apart from the screen shows whether a failure lies in drawing to the texture or in
  // displaying it.
  const Pixels picture = platform::ReadFramebufferPixels(target->framebuffer(), 64, 32);
  EXPECT_TRUE(Near(picture.At(32, 16), kFront));
  EXPECT_TRUE(Near(picture.At(1, 1), kSky));

  const platform::Rect rect = view.rect()->ScreenRect();
  const auto cx = static_cast<int>(rect.center().x), cy = static_cast<int>(rect.center().y);
  EXPECT_TRUE(Near(screen.At(cx, cy), kFront)) << "the image does not show the rear view";
}

/// A panel and where it must and must not be coloured, in fractions of its rectangle.
struct FillCase {
  const char* name;
  platform::ImageType type;
  platform::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float insideX, insideY;    // a point that must be coloured
  // A negative outsideX means the case has no uncoloured point, as when the whole rectangle is
  // filled.
  float outsideX, outsideY;  // a point of the rectangle that must not be
};

class GlUiFillTest : public GlRendererTest, public ::testing::WithParamInterface<FillCase> {};

// Fills one panel as the case asks and samples it at fractions of its rectangle. For a width of
// 80, a fraction of 0.3 lies 24 pixels from the left edge, well away from a fill border at 0.5, so
// rounding of the border cannot change the outcome.
TEST_P(GlUiFillTest, PanelCoversItsRectangleAsFilled) {
  const FillCase& c = GetParam();
  AddCamera({0, 0, 0});
  platform::UiFactory ui(engine);
  GameObject& canvas = PixelCanvas(ui);
  constexpr Color kPanel{1, 0.5f, 0, 1};
  platform::Image& panel = ui.Panel(canvas, "Panel", {0.5f, 0.5f}, {10, 5}, {80, 60}, kPanel);
  panel.type = c.type;
  panel.fillMethod = c.method;
  panel.fillOrigin = c.origin;
  panel.fillClockwise = c.clockwise;
  panel.SetFillAmount(c.amount);

  const Pixels pixels = Frame();
  const platform::Rect r = panel.rect()->ScreenRect();
  auto at = [&](float fx, float fy) {
    return pixels.At(static_cast<int>(r.x + fx * r.width), static_cast<int>(r.y + fy * r.height));
  };
  EXPECT_TRUE(Near(at(c.insideX, c.insideY), kPanel));
  if (c.outsideX >= 0) {
    EXPECT_TRUE(Near(at(c.outsideX, c.outsideY), kSky));
  }
  // Just outside the rectangle on each side is sky.
  EXPECT_TRUE(Near(pixels.At(static_cast<int>(r.x) - 2, static_cast<int>(r.center().y)), kSky));
  // xMax() is already the first column past the panel, and the extra 1 leaves a pixel of margin
  // for rounding, like the 2 subtracted on the left.
  EXPECT_TRUE(Near(pixels.At(static_cast<int>(r.xMax()) + 1, static_cast<int>(r.center().y)), kSky));
  EXPECT_TRUE(Near(pixels.At(static_cast<int>(r.center().x), static_cast<int>(r.yMax()) + 1), kSky));
}

using platform::FillMethod;
using platform::ImageType;
// Sample points sit on either side of the expected border. A quarter from the right covers
// fractions above 0.75, so 0.9 is coloured and 0.6 is not. In the radial cases a clockwise quarter
// from the bottom covers the lower left and an anticlockwise one the lower right; three quarters
// clockwise from the top leave just the upper left open. The last argument turns the name field
// into the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fills, GlUiFillTest,
    ::testing::Values(
        FillCase{"Whole", ImageType::Simple, FillMethod::Horizontal, 0, true, 0.1f, 0.05f, 0.05f, -1, -1},
        FillCase{"HalfFromLeft", ImageType::Filled, FillMethod::Horizontal, 0, true, 0.5f, 0.3f, 0.5f, 0.7f, 0.5f},
        FillCase{"QuarterFromRight", ImageType::Filled, FillMethod::Horizontal, 1, true, 0.25f, 0.9f, 0.5f, 0.6f, 0.5f},
        FillCase{"QuarterFromTop", ImageType::Filled, FillMethod::Vertical, 1, true, 0.25f, 0.5f, 0.9f, 0.5f, 0.6f},
        FillCase{"QuarterClockwiseFromBottom", ImageType::Filled, FillMethod::Radial360, 0, true, 0.25f, 0.2f, 0.2f,
                 0.8f, 0.2f},
        FillCase{"QuarterAnticlockwiseFromBottom", ImageType::Filled, FillMethod::Radial360, 0, false, 0.25f, 0.8f,
                 0.2f, 0.2f, 0.2f},
        FillCase{"ThreeQuartersClockwiseFromTop", ImageType::Filled, FillMethod::Radial360, 2, true, 0.75f, 0.9f, 0.1f,
                 0.1f, 0.9f}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(GlRendererTest, ShapeSpriteIsDrawnInItsSquareAndTurnsWithItsObject) {
  AddCamera({0, 0, 0});
  platform::UiFactory ui(engine);
  GameObject& canvas = PixelCanvas(ui);
  constexpr Color kInk{1, 0.5f, 0, 1};
  // A wide rectangle: the arrow fits in the square in its middle.
  platform::Image& arrow = ui.Panel(canvas, "Arrow", {0.5f, 0.5f}, {0, 0}, {100, 60}, kInk);
  arrow.sprite = "Arrow";
  const platform::Rect r = arrow.rect()->ScreenRect();
  // The shape is fitted to the shorter side: in a 100 by 60 rectangle the square is 60 wide and
  // leaves 20 pixels free at the left and right. The helper below takes fractions of that square,
  // so (0.5, 0.8) is 18 pixels above the centre.
  const float side = std::min(r.width, r.height);
  auto at = [&](const Pixels& pixels, float fx, float fy) {
    return pixels.At(static_cast<int>(r.center().x + (fx - 0.5f) * side),
                     static_cast<int>(r.center().y + (fy - 0.5f) * side));
  };

  Pixels pixels = Frame();
  EXPECT_TRUE(Near(at(pixels, 0.5f, 0.8f), kInk)) << "the head points up";
  EXPECT_TRUE(Near(at(pixels, 0.1f, 0.2f), kSky)) << "beside the shaft is see-through";
  EXPECT_TRUE(Near(at(pixels, 0.6f, 0.2f), kInk)) << "the shaft";
  // Two pixels in from the left edge is inside the rectangle but within the 20 free pixels beside
  // the square, so it must stay sky.
  EXPECT_TRUE(Near(pixels.At(static_cast<int>(r.x) + 2, static_cast<int>(r.center().y)), kSky))
      << "not the whole rectangle";

  // The samples keep using the rectangle read before the turn. Turning about the centre carries
  // the head from (0.5, 0.8) to (0.2, 0.5), and the shaft point (0.6, 0.2) to (0.8, 0.6), which is
  // why its old place is expected to be empty.
  arrow.transform().SetLocalRotation(core::Quaternion::Euler(0, 0, 90));  // a quarter turn anticlockwise
  pixels = Frame();
  EXPECT_TRUE(Near(at(pixels, 0.2f, 0.5f), kInk)) << "turned, the head points left";
  EXPECT_TRUE(Near(at(pixels, 0.6f, 0.2f), kSky)) << "the shaft has turned away";

  arrow.sprite = "NoSuchShape";  // an unknown sprite is a plain rectangle
  // The quarter turn is still set here. This pixel lies 48 from the centre, while a turned 100 by
  // 60 rectangle would reach just 30 sideways, so the check expects a plain rectangle to be drawn
  // without the turn.
  EXPECT_TRUE(Near(Frame().At(static_cast<int>(r.x) + 2, static_cast<int>(r.center().y)), kInk));
}

TEST_F(GlRendererTest, ButtonShowsWhenItIsHeldAndWhenItCannotBePressed) {
  AddCamera({0, 0, 0});
  platform::UiFactory ui(engine);
  GameObject& canvas = PixelCanvas(ui);
  constexpr Color kFace{0.2f, 0.8f, 0.4f, 1};
  // The empty label keeps text off the face, so the sampled corner shows nothing but the button's
  // colour.
  platform::Button& button = ui.ButtonWithLabel(canvas, "Button", {0.5f, 0.5f}, {0, 0}, {80, 60}, "", kFace);
  const platform::Rect r = button.gameObject().GetComponent<platform::UiRect>()->ScreenRect();
  auto face = [&] {
    const Pixels pixels = Frame();
    const std::uint8_t* p = pixels.At(static_cast<int>(r.x) + 3, static_cast<int>(r.y) + 3);
    // Stored as int so that the differences taken below can go negative and two samples can be
    // compared with ==.
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto looksLike = [](const std::array<int, 3>& p, Color c) {
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(p[0]), static_cast<std::uint8_t>(p[1]),
                                   static_cast<std::uint8_t>(p[2])};
    return Near(bytes, c);
  };
  const auto normal = face();
  EXPECT_TRUE(looksLike(normal, kFace));

  world.Hold(button.gameObject());
  const auto held = face();
  // The face's green is about 204, so held down it has to fall below about 164. The wide gap keeps
  // rounding from passing as a pressed look.
  EXPECT_LT(held[1], normal[1] - 40) << "held down, the face darkens";
  world.Release(button.gameObject());
  EXPECT_TRUE(looksLike(face(), kFace)) << "let go, it looks as before";

  button.interactable = false;
  const auto disabled = face();
  const int spread =
      std::max({disabled[0], disabled[1], disabled[2]}) - std::min({disabled[0], disabled[1], disabled[2]});
  // Spread is the distance between the strongest and weakest channel, which shrinks as a colour
  // nears grey. The normal face runs from 51 to 204, a spread of 153, so the disabled one must
  // stay below 76.
  EXPECT_LT(spread, (normal[1] - normal[0]) / 2) << "out of use, the colour fades towards grey";
  EXPECT_LT(disabled[1], normal[1]);
  world.Hold(button.gameObject());
  // Compared exactly, without slack, since an ignored press should leave the drawing untouched.
  EXPECT_EQ(face(), disabled) << "a button out of use does not look pressed";
  world.Release(button.gameObject());
}

TEST_F(GlRendererTest, TextLeavesInkInsideItsLabel) {
  AddCamera({0, 0, 0});
  platform::UiFactory ui(engine);
  GameObject& canvas = PixelCanvas(ui);
  platform::Text& label = ui.Label(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {150, 60}, "HH", 40, Color::white());
  const Pixels pixels = Frame();
  const platform::Rect r = label.rect()->ScreenRect();
  int ink = 0, strays = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The green channel separates the two best: 51 for the sky and 255 for white. A smoothed
      // edge pixel needs roughly 73 percent white to pass 200, so faint edges count neither as ink
      // nor as strays.
      const bool lit = pixels.At(x, y)[1] > 200;  // white text over the blue sky
      if (!lit) continue;
      if (r.Contains({static_cast<float>(x), static_cast<float>(y)})) {
        ++ink;
      } else {
        ++strays;
      }
    }
  }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(strays, 0);
}

// A device short of memory gets the font atlas at half or quarter size: the text must
// still land in its label, read from the smaller atlas.
TEST_F(GlRendererTest, TextComesFromAnAtlasCutToTheTextureLimit) {
  AddCamera({0, 0, 0});
  platform::UiFactory ui(engine);
  GameObject& canvas = PixelCanvas(ui);
  platform::Text& label = ui.Label(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {150, 60}, "HH", 40, Color::white());
  // The limit goes down and then back up, so the atlas has to be replaced by smaller and by larger
  // ones, and the last round checks that full size returns after a reduction.
  for (const int limit : {0, 2, 1, 0}) {
    engine.device().SetGlobalTextureLimit(limit);
    const Pixels pixels = Frame();
    // Asked right after the frame, so an error from uploading or drawing is reported against the
    // limit that caused it.
    EXPECT_EQ(platform::gl::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << "limit " << limit;
    // Each step of the limit halves both sides: 1024, 512 and 256 for limits 0, 1 and 2.
    EXPECT_EQ(renderer->font().uploadedWidth(), 1024 >> limit) << "limit " << limit;
    EXPECT_EQ(renderer->font().uploadedHeight(), 1024 >> limit) << "limit " << limit;
    const platform::Rect r = label.rect()->ScreenRect();
    int ink = 0, strays = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (pixels.At(x, y)[1] <= 200) continue;
        ++(r.Contains({static_cast<float>(x), static_cast<float>(y)}) ? ink : strays);
      }
    }
    EXPECT_GT(ink, 100) << "limit " << limit;
    EXPECT_EQ(strays, 0) << "limit " << limit;
  }
}

// The boot scene's never-sleep holds the desktop's screen saver off; any other setting
// leaves it to the desktop.
TEST_F(GlRendererTest, WindowHoldsTheScreenSaverOffOnlyWhileTheDeviceNeverSleeps) {
  // The window is shared by the suite, so this first check depends on earlier tests not having
  // left the screen saver held. The test itself ends with it released again.
  EXPECT_FALSE(platform::SdlWindow::screenKeptAwake()) << "the desktop's own setting stands at first";
  window_->FollowSleepTimeout(platform::DeviceServices::kNeverSleep);
  EXPECT_TRUE(platform::SdlWindow::screenKeptAwake());
  window_->FollowSleepTimeout(platform::DeviceServices::kSystemSleepSetting);
  EXPECT_FALSE(platform::SdlWindow::screenKeptAwake());
  window_->FollowSleepTimeout(30);
  EXPECT_FALSE(platform::SdlWindow::screenKeptAwake()) << "a desktop has no timeout of its own for one program";
}

// The menu has no camera: the UI alone must not pile up on what earlier frames left.
TEST_F(GlRendererTest, AScreenWithNoCameraStartsEachFrameCleared) {
  platform::UiFactory ui(engine);
  GameObject& canvas = PixelCanvas(ui);
  platform::Image& glass = ui.Panel(canvas, "Glass", {0.5f, 0.5f}, {0, 0}, {80, 60}, Color{1, 1, 1, 0.25f});
  platform::Image& ghost = ui.Panel(canvas, "Ghost", {0, 0}, {0, 0}, {40, 40}, Color{1, 0, 0, 1});
  // Samples the middle of the glass pane, which the corner panel does not reach. Black and white
  // are both neutral, so one channel is enough.
  const auto glassAt = [](const Pixels& pixels) { return static_cast<int>(pixels.At(kWidth / 2, kHeight / 2)[1]); };
  const int once = glassAt(Frame());
  // A quarter of 255 over black gives about 64. If the next frame were drawn over this one, the
  // pane would reach about 112, far outside the slack of 3.
  EXPECT_NEAR(once, 64, 3) << "a quarter-white pane over a black screen";
  EXPECT_NEAR(glassAt(Frame()), once, 3) << "drawn again, the pane does not thicken";

  ghost.gameObject().SetActive(false);  // as a loading screen that goes
  // Pixel (5, 5) lay under the red panel and is outside the glass, so after hiding the panel it
  // can be black only if the frame was cleared.
  const Pixels after = Frame();
  EXPECT_TRUE(Near(after.At(5, 5), Color::black())) << "what was hidden leaves nothing behind";
  (void)glass;
}

}  // namespace

namespace {

// Where the context multisamples, a screenshot keeps the smoothed edges: pixels along a
// rounded panel's border fall between the panel's colour and the sky. Read straight from
// a multisampled screen, Mesa's off-screen surface gives one sample per pixel instead.
TEST_F(GlRendererTest, AScreenshotOfAMultisampledScreenKeepsSmoothEdges) {
  if (window_->samples() == 0) GTEST_SKIP() << "the context offers no multisampling";
  AddCamera({0, 0, 0});
  platform::UiFactory ui(engine);
  GameObject& canvas = PixelCanvas(ui);
  constexpr Color kInk{1, 1, 1, 1};
  ui.RoundedPanel(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {100, 80}, kInk, 30);
  const Pixels pixels = Frame();
  int between = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = pixels.At(x, y);
      // Counts pixels that match neither colour, which are the blended ones along the border. Four
      // corners of radius 30 make about 188 pixels of curve, so the limit of 40 leaves ample room
      // for different sample patterns.
      if (!Near(p, kInk) && !Near(p, kSky)) ++between;
    }
  }
  EXPECT_GT(between, 40) << "the round corners' edges are not smoothed";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The open air: sky, sun and fog.

namespace {

float Blueness(const std::uint8_t* pixel) { return float(pixel[2]) - float(pixel[0]); }
float Brightness(const std::uint8_t* pixel) { return float(pixel[0]) + float(pixel[1]) + float(pixel[2]); }
float DistanceTo(const std::uint8_t* pixel, Color color) {
  const float dr = float(pixel[0]) - color.r * 255, dg = float(pixel[1]) - color.g * 255,
              db = float(pixel[2]) - color.b * 255;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace

TEST_F(GlRendererTest, TheSkyDeepensUpwardsTurnsWithTheCameraAndCostsOneDrawPerCamera) {
  platform::Camera& camera = AddCamera({0, 1.5f, 0});
  platform::Camera& mirror = AddCamera({0, 1.5f, 0}, -1);
  mirror.targetTexture = std::make_shared<platform::RenderTexture>(32, 16);
  AddBox({0, 0, 6});
  Frame();
  const int withoutSky = renderer->glDrawCalls();

  engine.CreateObject("Atmosphere").AddComponent<platform::Atmosphere>();
  Pixels pixels = Frame();
  EXPECT_EQ(renderer->glDrawCalls(), withoutSky + 2) << "one sky pass per camera, nothing more";
  const std::uint8_t* top = pixels.At(kWidth / 4, kHeight - 2);  // (rows count from the bottom)
  const float horizonBlueness = Blueness(pixels.At(kWidth / 4, kHeight / 2));
  EXPECT_GT(Blueness(top), horizonBlueness + 20) << "the zenith is deep blue, the horizon pale";
  EXPECT_FALSE(Near(top, kSky)) << "the gradient replaces the flat background";

  // Looking straight up, the whole picture is the zenith's.
  camera.transform().SetRotation(core::Quaternion::Euler(-89, 0, 0));
  mirror.SetEnabled(false);
  pixels = Frame();
  EXPECT_GT(Blueness(pixels.At(kWidth / 4, kHeight / 2)), horizonBlueness + 20);
}

TEST_F(GlRendererTest, FarGeometryFadesTowardsTheHorizonAndTheSunsSideIsBrighter) {
  AddCamera({0, 0, 0});
  renderer->lighting.towardsSun = {0.5f, 0.1f, 0.866f};  // low, half right of straight ahead
  auto& air = engine.CreateObject("Atmosphere").AddComponent<platform::Atmosphere>();
  air.fogStart = 2;
  air.fogEnd = 40;
  AddBox({-1.2f, 0, 4});                                    // near, left of the middle
  AddBox({8, 0, 30}).transform().SetLocalScale({8, 8, 1});  // far, right of it, as big on screen
  const Pixels pixels = Frame();
  const std::uint8_t* nearBox = pixels.At(49, kHeight / 2);
  const std::uint8_t* farBox = pixels.At(108, kHeight / 2);
  EXPECT_LT(DistanceTo(farBox, air.horizon), DistanceTo(nearBox, air.horizon) * 0.5f)
      << "the far box is closer to the fog colour";
  EXPECT_LT(DistanceTo(nearBox, kFront), 60.0f) << "the near one keeps nearly its own colour";

  // Sky well above the boxes: the side towards the sun glows.
  const std::uint8_t* sunSide = pixels.At(kWidth - 4, kHeight * 3 / 4);
  const std::uint8_t* farSide = pixels.At(3, kHeight * 3 / 4);
  EXPECT_GT(Brightness(sunSide), Brightness(farSide) + 15);
}

// ---------------------------------------------------------------------------------------
// The sun's shadows and the meshes' textures.

namespace {

constexpr Color kFloor{0.8f, 0.8f, 0.8f, 1};

/// Lit by a sun low on the +x side and a dim ambient light, looking straight down at a
/// floor (top at y = 0) with a unit box standing on it at the origin.
class GlShadowTest : public GlRendererTest {
 protected:
  void SetUp() override {
    GlRendererTest::SetUp();
    if (!renderer) return;
    renderer->lighting.towardsSun = {1, 1, 0};
    renderer->lighting.sun = Color{0.6f, 0.6f, 0.6f, 1};
    renderer->lighting.ambient = Color{0.4f, 0.4f, 0.4f, 1};
    camera = &AddCamera({0, 10, 0});
    camera->transform().SetRotation(core::Quaternion::Euler(90, 0, 0));
    GameObject& floor = engine.CreateObject("Floor");
    auto& floorMesh = floor.AddComponent<platform::MeshRenderer>();
    floorMesh.mesh = std::make_shared<platform::Mesh>(platform::MeshShapes::Plane(30, 30));
    floorMesh.color = kFloor;
    floorMesh.castShadows = false;
    auto& ground = floor.AddComponent<platform::BoxCollider>();
    ground.size = {30, 1, 30};
    ground.center = {0, -0.5f, 0};
  }
  /// The floor's brightness at a world point, as drawn.
  float FloorAt(const Pixels& pixels, Vector3 world) const {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return Brightness(pixels.At(static_cast<int>(screen.x), static_cast<int>(screen.y)));
  }
  platform::Camera* camera = nullptr;
};

TEST_F(GlShadowTest, ABoxDarkensTheFloorOnTheSideAwayFromTheSunAndNotOnTheSunsSide) {
  platform::MeshRenderer& box = AddBox({0, 0.5f, 0});
  box.mesh = std::make_shared<platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
  const Pixels pixels = Frame();
  ASSERT_EQ(renderer->shadowMap().size(), platform::ShadowQuality::kFullMapSize);
  const float open = FloorAt(pixels, {4, 0, 4});
  EXPECT_LT(FloorAt(pixels, {-1.0f, 0, 0}), open * 0.7f) << "in the box's shade (away from the sun)";
  EXPECT_NEAR(FloorAt(pixels, {1.0f, 0, 0}), open, 6.0f) << "the sun's side is as lit as the open floor";
  EXPECT_NEAR(FloorAt(pixels, {-1.0f, 0, 1.2f}), open, 6.0f) << "beside the shade, in the light";
  EXPECT_EQ(renderer->stats().shadowCasters, 1);
  EXPECT_EQ(platform::gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));

  // A taller box beside it on the sun's side shades the first one's top.
  AddBox({1.5f, 1.5f, 0}).mesh = std::make_shared<platform::Mesh>(platform::MeshShapes::Box({1, 3, 1}));
  const Pixels shaded = Frame();
  const Vector3 top{-0.25f, 1.0f, 0};
  const Vector3 screen = camera->WorldToScreenPoint(top);
  EXPECT_LT(Brightness(shaded.At(static_cast<int>(screen.x), static_cast<int>(screen.y))),
            Brightness(pixels.At(static_cast<int>(screen.x), static_cast<int>(screen.y))) * 0.8f)
      << "casters shade each other too";
}

// At the lowest texture quality the map is not made and a body gets its blob.
TEST_F(GlShadowTest, AtTheLowestQualityABodyGetsABlobShadowAndNoMap) {
  engine.device().SetGlobalTextureLimit(platform::ShadowQuality::kBlobTextureLimit);
  // Floating, so the floor under it shows past its sides to a camera from the front.
  platform::MeshRenderer& box = AddBox({0, 1.5f, 0});
  box.mesh = std::make_shared<platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
  auto& body = box.gameObject().AddComponent<platform::Rigidbody>();
  body.useGravity = false;
  body.SetKinematic(true);
  camera->transform().SetPosition({0, 2.5f, -6});
  camera->transform().SetRotation(core::Quaternion::LookRotation(Vector3{0, 0, 0} - Vector3{0, 2.5f, -6}));
  const Pixels pixels = Frame();
  EXPECT_EQ(renderer->shadowMap().size(), 0) << "no map is made at this quality";
  EXPECT_EQ(renderer->stats().shadowCasters, 0);
  EXPECT_LT(FloorAt(pixels, {0, 0, 0}), FloorAt(pixels, {3, 0, 0}) * 0.85f) << "the blob under the body";
  EXPECT_NEAR(FloorAt(pixels, {-1.0f, 0, 0}), FloorAt(pixels, {-3, 0, 0}), 6.0f) << "and no shade to the side";
}

/// A square facing the camera (at the origin, looking along +z) 3 m ahead, filling most of
/// the view, its texture coordinates running 0..`repeats` across it.
std::shared_ptr<const platform::Mesh> FacingSquare(float repeats) {
  auto square = std::make_shared<platform::Mesh>();
  square->vertices = {{-2, -2, 3}, {-2, 2, 3}, {2, 2, 3}, {2, -2, 3}};
  square->normals.assign(4, Vector3{0, 0, -1});
  square->uv = {{0, 0}, {0, repeats}, {repeats, repeats}, {repeats, 0}};
  square->indices = {0, 1, 2, 0, 2, 3};
  square->RecalculateBounds();
  return square;
}

/// Left half red, right half blue (`size` texels a side).
std::shared_ptr<const platform::Texture> HalfAndHalf(int size) {
  auto texture = std::make_shared<platform::Texture>();
  texture->name = "HalfAndHalf";
  texture->width = texture->height = size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool left = x < size / 2;
      texture->pixels.insert(texture->pixels.end(),
                             {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
    }
  }
  return texture;
}

TEST_F(GlRendererTest, ATextureIsLaidOverTheMeshTimesItsColourAndAMeshWithoutOneKeepsItsColours) {
  const platform::Camera& camera = AddCamera({0, 0, 0});
  platform::MeshRenderer& square = AddBox({0, 0, 0});
  square.mesh = FacingSquare(1);
  square.castShadows = false;
  struct Case {
    const char* label;
    std::shared_ptr<const platform::Texture> texture;
    Color tint;
    Color left, right;  // a quarter of the way in from each side
  };
  const Case cases[] = {
      {"untextured", nullptr, kFront, kFront, kFront},
      {"textured", HalfAndHalf(16), Color::white(), Color{1, 0, 0, 1}, Color{0, 0, 1, 1}},
      {"textured and tinted", HalfAndHalf(16), Color{0.5f, 1, 1, 1}, Color{0.5f, 0, 0, 1}, Color{0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    square.texture = c.texture;
    square.color = c.tint;
    const Pixels pixels = Frame();
    // The square spans the middle 2/3 of the view's height; its halves left and right of
    // the middle (the game's x runs to the right on screen).
    EXPECT_TRUE(Near(pixels.At(kWidth / 2 - 20, kHeight / 2), c.left)) << c.label;
    EXPECT_TRUE(Near(pixels.At(kWidth / 2 + 20, kHeight / 2), c.right)) << c.label;
  }

  // Past 0..1 it repeats: twice across, the left quarter is red and the next one blue.
  square.mesh = FacingSquare(2);
  square.texture = HalfAndHalf(16);
  square.color = Color::white();
  const Pixels pixels = Frame();
  const Vector3 firstQuarter = camera.WorldToScreenPoint({-1.5f, 0, 3});
  const Vector3 secondQuarter = camera.WorldToScreenPoint({-0.5f, 0, 3});
  EXPECT_TRUE(Near(pixels.At(int(firstQuarter.x), kHeight / 2), Color{1, 0, 0, 1}));
  EXPECT_TRUE(Near(pixels.At(int(secondQuarter.x), kHeight / 2), Color{0, 0, 1, 1}));
}

// Every mesh texture obeys the device's texture limit as the font does, and so does the
// sun's shadow map (none at all at the lowest quality).
TEST_F(GlRendererTest, TheTextureLimitCutsEveryTextureAndTheShadowMap) {
  AddCamera({0, 0, 0});
  platform::MeshRenderer& square = AddBox({0, 0, 0});
  square.mesh = FacingSquare(1);
  const std::shared_ptr<const platform::Texture> texture = HalfAndHalf(64);
  square.texture = texture;
  for (const int limit : {0, 1, 2, 1, 0}) {
    engine.device().SetGlobalTextureLimit(limit);
    const Pixels pixels = Frame();
    EXPECT_EQ(platform::gl::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << "limit " << limit;
    EXPECT_EQ(renderer->textures().UploadedSize(*texture).width, 64 >> limit) << "limit " << limit;
    EXPECT_EQ(renderer->textures().UploadedSize(*texture).height, 64 >> limit) << "limit " << limit;
    EXPECT_EQ(renderer->font().uploadedWidth(), 1024 >> limit) << "limit " << limit;
    EXPECT_EQ(renderer->shadowMap().size(), platform::ShadowQuality::MapSize(limit)) << "limit " << limit;
    EXPECT_TRUE(Near(pixels.At(kWidth / 2 - 20, kHeight / 2), Color{1, 0, 0, 1})) << "limit " << limit;
  }
}

// A scene is ready before its first frame: as the engine builds it, every mesh texture goes
// up, every camera's target is made (a camera not yet drawing too, as the still behind the
// end panels), and the sun's map is there, so the first frame of play uploads nothing.
TEST_F(GlRendererTest, ASceneIsUploadedAndItsTargetsMadeAsItIsBuilt) {
  const std::shared_ptr<const platform::Texture> shown = HalfAndHalf(16);
  const std::shared_ptr<const platform::Texture> hidden = HalfAndHalf(8);
  const auto still = std::make_shared<platform::RenderTexture>(32, 16, "Still");
  engine.sceneTable().Register(7, "Ready", [&](platform::Engine& built) {
    GameObject& cameraObject = built.CreateObject("Camera");
    cameraObject.AddComponent<platform::Camera>();
    GameObject& captureObject = built.CreateObject("Capture");
    auto& capture = captureObject.AddComponent<platform::Camera>();
    capture.targetTexture = still;
    capture.SetEnabled(false);
    for (const auto& texture : {shown, hidden}) {
      GameObject& object = built.CreateObject("Square");
      object.transform().SetPosition({0, 0, 3});
      auto& square = object.AddComponent<platform::MeshRenderer>();
      square.mesh = FacingSquare(1);
      square.texture = texture;
      object.SetActive(texture == shown);  // hidden until the level shows it
    }
  });
  (void)engine.LoadSceneAsync(7);
  const long long framesBefore = renderer->stats().frames;
  engine.RunFrame();  // the load lands at the end of this frame, after its drawing
  ASSERT_NE(engine.Find("Square"), nullptr);
  EXPECT_EQ(renderer->stats().frames, framesBefore + 1) << "no frame of the new scene drawn yet";
  EXPECT_EQ(renderer->textures().UploadedSize(*shown).width, 16);
  EXPECT_EQ(renderer->textures().UploadedSize(*hidden).width, 8) << "an inactive renderer's texture too";
  EXPECT_NE(platform::GlRenderTarget::Existing(*still), nullptr) << "a camera not drawing yet has its target";
  EXPECT_EQ(renderer->shadowMap().size(), platform::ShadowQuality::MapSize(engine.device().globalTextureLimit()));
  EXPECT_EQ(platform::gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
