/*
 * Formats a double for messages, taking whole numbers apart from the rest.
 */
#include "platform/data/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace platform {

std::string NumberText(double value) {
  // Below 1e15 the cast is exact and cannot overflow; NaN and infinity fail this test and go to
  // to_chars.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return std::to_string(static_cast<long long>(value));
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace platform
