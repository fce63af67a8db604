#pragma once

#include "core/Vector2.h"
#include "platform/testing/TestWorld.h"

/// A one-finger drag as a player makes it: the finger lands at `from`, moves by `by`
/// (pixels) over `steps` frames, then lifts (the frame after the lift is left to the caller).
inline void FingerDrag(platform::TestWorld& world, core::Vector2 from, core::Vector2 by, int steps) {
  world.input().TouchBegin(0, from);
  world.RunFrame();
  for (int i = 1; i <= steps; ++i) {
    world.input().TouchMove(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
    world.RunFrame();
  }
  world.input().TouchEnd(0, from + by);
}
