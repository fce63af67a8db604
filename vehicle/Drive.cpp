/*
 * Polls two virtual axes once per frame, keeps the readings in fields and logs each one straight
 * after its label, with no separator. A local helper does the number formatting, so the text is
 * independent of the locale.
 */
#include "vehicle/Drive.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/input/VirtualInput.h"

namespace {

/// The shortest text that reads back as the same float: "0.5", "-1", "0".
std::string Shortest(float value) {
  std::array<char, 24> buffer{};
  // to_chars writes no terminating zero, so the string is built from the range up to end.
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace

platform::Ref<Drive> Drive::instance;

void Drive::Start() { instance = this; }

void Drive::Update() {
  const platform::VirtualInput& axes = engine().virtualInput();
  inputHorizontal = axes.GetAxis("Horizontal");
  inputVertical = axes.GetAxis("Vertical");
  platform::Log::Info("inputHorizontal" + Shortest(inputHorizontal));
  platform::Log::Info("inputVertical" + Shortest(inputVertical));
}
