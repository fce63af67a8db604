/*
 * Checks that a picture rendered once into a texture can serve as another camera's background
 * after its subject is gone. The fixture shares one off-screen window across the suite and gives
 * each test its own world and renderer. The test draws a box into the still in one frame, then
 * stops that camera, removes the box and reads back the screen from a second frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/testing/TestWorld.h"
#include "tests/engine/OffscreenGlWindow.h"

using core::Vector3;
using platform::Color;
using platform::GameObject;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Color kStillSky{0.1f, 0.2f, 0.6f, 1};
constexpr Color kStillBox{0.1f, 0.8f, 0.2f, 1};
constexpr Color kLiveBox{0.9f, 0.1f, 0.1f, 1};

// Compares red, green and blue but not alpha. The slack of 3 absorbs rounding: 0.1 * 255 is 25.5,
// which no byte can hold exactly, so 23 to 28 pass.
bool Near(const std::uint8_t* pixel, Color expected) {
  return std::abs(pixel[0] - expected.r * 255) <= 3 && std::abs(pixel[1] - expected.g * 255) <= 3 &&
         std::abs(pixel[2] - expected.b * 255) <= 3;
}

class GlCameraBackdropTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window_.Open(kWidth, kHeight); }
  static void TearDownTestSuite() { window_.Close(); }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << window_.skipReason();
    window_->UpdateScreen(engine.screen());
    auto created = platform::GlRenderer::Create(false);
    ASSERT_TRUE(created.renderer) << created.error;
    // With no sun and full white ambient light, boxes keep their given colours, so pixels can be
    // compared directly. This is set before the renderer is moved into the engine, which leaves
    // this pointer empty.
    created.renderer->lighting.sun = Color::black();
    created.renderer->lighting.ambient = Color::white();
    (void)engine.SetRenderer(std::move(created.renderer));
  }

  platform::Camera& AddCamera(Color background, float depth) {
    auto& camera = engine.CreateObject("Camera").AddComponent<platform::Camera>();
    camera.backgroundColor = background;
    camera.depth = depth;
    return camera;
  }
  GameObject& AddBox(const Vector3& position, Color color) {
    GameObject& object = engine.CreateObject("Box");
    object.transform().SetPosition(position);
    auto& mesh = object.AddComponent<platform::MeshRenderer>();
    mesh.mesh = std::make_shared<const platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
    mesh.color = color;
    return object;
  }

  static inline platform::OffscreenGlWindow window_;
  platform::TestWorld world;
  // Refers into world, so world must stay declared above it to be constructed first.
  platform::Engine& engine = world.engine();
};

// A still drawn once keeps its picture after what it showed has gone, and a camera with it
// as its background shows it over the whole screen in place of its own clear colour, with
// what that camera still draws on top.
TEST_F(GlCameraBackdropTest, AStillStaysAsTheBackgroundUnderWhatTheCameraDraws) {
  // Half the screen's size each way, 80 by 60, so the shape matches and the still's middle lands
  // on the screen's middle.
  auto still = std::make_shared<platform::RenderTexture>(kWidth / 2, kHeight / 2, "Still");
  platform::Camera& capture = AddCamera(kStillSky, -1);
  capture.targetTexture = still;
  GameObject& gone = AddBox({0, 0, 3}, kStillBox);
  engine.RunFrame();
  // Must follow the frame that fills the still and precede the next one, which would otherwise
  // redraw it without the box.
  capture.SetEnabled(false);
  engine.Destroy(gone);

  platform::Camera& screen = AddCamera(Color::black(), 0);
  screen.backgroundTexture = still;
  screen.transform().SetRotation(core::Quaternion::Euler(0, 180, 0));  // away from where the box stood
  // After the half turn +x lies to the left, and the box spans x from 0.7 to 1.7, leaving the
  // middle pixel to the still.
  AddBox({1.2f, 0, -4}, kLiveBox);
  engine.RunFrame();
  const platform::Pixels pixels = platform::ReadScreenPixels(kWidth, kHeight);

  EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight / 2), kStillBox)) << "the still's box, though it is gone";
  EXPECT_TRUE(Near(pixels.At(2, kHeight - 3), kStillSky)) << "the still, not the camera's black, behind everything";
  const Vector3 live = screen.WorldToScreenPoint({1.2f, 0, -4});
  EXPECT_TRUE(Near(pixels.At(static_cast<int>(live.x), static_cast<int>(live.y)), kLiveBox))
      << "what the camera draws shows over the still";
}

}  // namespace
