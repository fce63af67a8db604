#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SlowestFrames.h"

namespace {

struct SlowestCase {
  std::vector<float> milliseconds;  // frame 1 first
  int count;
  const char* line;
};

TEST(SlowestFrames, ListsTheSlowestAfterTheFirstWithTheirFrameNumbers) {
  const std::vector<SlowestCase> cases{
      // The first frame carries the start-up and is never listed, however slow.
      {{400, 5, 20.04f, 3, 17.5f, 1, 16.8f, 2}, 3, "slowest_frames_ms=3:20.0,5:17.5,7:16.8"},
      {{1, 2, 9, 4}, 5, "slowest_frames_ms=3:9.0,4:4.0,2:2.0"},
      {{12}, 5, "slowest_frames_ms="},
      {{}, 5, "slowest_frames_ms="},
  };
  for (const SlowestCase& c : cases) EXPECT_EQ(SlowestFramesLine(c.milliseconds, c.count), c.line);
}

}  // namespace
