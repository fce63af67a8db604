#pragma once

#include <string>
#include <vector>

/// The line of a run's slowest frames after the first, slowest first:
/// "slowest_frames_ms=F:MS,F:MS,..." with frames counted from 1 and times to 0.1 ms. The first
/// frame is left out (it carries the start-up); with fewer frames, fewer are listed.
std::string SlowestFramesLine(const std::vector<float>& frameMilliseconds, int count);
