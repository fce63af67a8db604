#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlFramesInFlight.h"
#include "tests/engine/OffscreenGlWindow.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class GlFramesInFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.Open(kWidth, kHeight);
    if (!window) GTEST_SKIP() << window.skipReason();
  }

  /// A frame's worth of work for the driver: a clear of the whole surface.
  static void DrawFrame(float shade) {
    platform::gl::ClearColor(shade, shade, shade, 1);
    platform::gl::Clear(GL_COLOR_BUFFER_BIT);
  }

  platform::OffscreenGlWindow window;
};

// Each hand-over waits on the oldest frame past the limit, so the queue never grows past
// it however many frames come (an off-screen surface's swap would let it grow forever).
TEST_F(GlFramesInFlightTest, NeverMoreFramesPendingThanTheLimit) {
  for (const int limit : {1, 2, 3}) {
    SCOPED_TRACE(limit);
    platform::GlFramesInFlight frames(limit);
    for (int frame = 1; frame <= 8; ++frame) {
      DrawFrame(static_cast<float>(frame) / 8.0f);
      frames.FrameHandedOver();
      EXPECT_EQ(frames.pending(), std::min(frame, limit));
    }
    frames.Clear();
    EXPECT_EQ(frames.pending(), 0);
    EXPECT_EQ(platform::gl::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << "every fence was a live one";
  }
}

TEST_F(GlFramesInFlightTest, AskedForNoFramesAheadStillKeepsTheOneJustHandedOver) {
  platform::GlFramesInFlight frames(0);
  EXPECT_EQ(frames.limit(), 1);
  DrawFrame(0.5f);
  frames.FrameHandedOver();
  DrawFrame(0.25f);
  frames.FrameHandedOver();
  EXPECT_EQ(frames.pending(), 1);
}

// A window opened again brings a new context: the old context's fences went with it and
// must not be handed to the new one (a wrong sync object is a GL error).
TEST_F(GlFramesInFlightTest, AFreshContextStartsAFreshQueue) {
  platform::GlFramesInFlight frames(3);
  DrawFrame(0.5f);
  frames.FrameHandedOver();
  DrawFrame(0.5f);
  frames.FrameHandedOver();
  ASSERT_EQ(frames.pending(), 2);
  window.Close();
  window.Open(kWidth, kHeight);
  ASSERT_TRUE(window) << window.skipReason();
  DrawFrame(0.75f);
  frames.FrameHandedOver();
  EXPECT_EQ(frames.pending(), 1);
  EXPECT_EQ(platform::gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlFramesInFlightTest, HandsOverNothingWithoutAContext) {
  platform::GlFramesInFlight frames(2);
  window.Close();
  frames.FrameHandedOver();
  EXPECT_EQ(frames.pending(), 0);
}

}  // namespace
