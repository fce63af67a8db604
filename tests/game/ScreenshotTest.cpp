#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/DesktopRunner.h"

namespace {

// The game drawn off screen on Mesa's software renderer: the picture of level 1's start
// shows the red car in the lower middle of the screen, below the sky.
TEST(Screenshot, OffScreenRunDrawsTheCarInView) {
  const std::filesystem::path shot = std::filesystem::temp_directory_path() / "parking-screenshot-test.png";
  std::filesystem::remove(shot);
  DesktopRunOptions options;
  options.level = 0;
  options.frames = 20;
  options.screenshotFile = shot;
  options.offscreen = true;
  options.vsync = false;
  options.frameRateCap = 0;
  options.saveDir = std::filesystem::temp_directory_path() / "parking-screenshot-save";
  const int status = RunWindowed(std::move(options));
  if (status == 3) GTEST_SKIP() << "no window or OpenGL on this machine";
  ASSERT_EQ(status, 0);

  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * width + x) * 3; };
  int carRed = 0;
  for (int y = height / 2; y < height * 4 / 5; ++y) {
    for (int x = width * 2 / 5; x < width * 3 / 5; ++x) {
      const unsigned char* p = at(x, y);
      if (p[0] > 120 && p[1] < 90 && p[2] < 90) ++carRed;
    }
  }
  // The sky shows over the trees, lamp posts and roofs round the course: count its light blue
  // across the top of the picture (between the hit hearts and the banner) rather than trust
  // one pixel.
  int sky = 0, top = 0;
  for (int y = 0; y < height / 12; ++y) {
    for (int x = width / 4; x < width * 3 / 4; ++x, ++top) {
      const unsigned char* p = at(x, y);
      if (p[2] > 150 && p[2] > p[0] + 10) ++sky;
    }
  }
  const bool skyIsBlue = sky * 2 > top;
  stbi_image_free(pixels);
  EXPECT_GT(carRed, 2000) << "the car's red body fills part of the lower middle";
  EXPECT_TRUE(skyIsBlue) << "the sky above the course";
}

}  // namespace
