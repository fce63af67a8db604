/*
 * Sorts frame indices by their times rather than the times themselves, so each time keeps its
 * frame number, and orders no more of them than are shown.
 */
#include "app/SlowestFrames.h"

#include <algorithm>
#include <cstdio>

std::string SlowestFramesLine(const std::vector<float>& frameMilliseconds, int count) {
  std::vector<std::size_t> order;
  for (std::size_t i = 1; i < frameMilliseconds.size(); ++i) order.push_back(i);
  const auto shown = std::min(order.size(), static_cast<std::size_t>(count));
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                    [&](std::size_t a, std::size_t b) { return frameMilliseconds[a] > frameMilliseconds[b]; });
  std::string line = "slowest_frames_ms=";
  for (std::size_t k = 0; k < shown; ++k) {
    char item[48];
    // Index 4 at 33.34 ms prints as 5:33.3, since the list counts from 1.
    std::snprintf(item, sizeof item, "%s%zu:%.1f", k ? "," : "", order[k] + 1,
                  static_cast<double>(frameMilliseconds[order[k]]));
    line += item;
  }
  return line;
}
