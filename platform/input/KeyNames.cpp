/*
 * Translates keys to text names and back through one table indexed by the enum value, so both
 * directions agree.
 */
#include "platform/input/KeyNames.h"

#include <array>

namespace platform {
namespace {

// In the order of the enum, so a key's name is found by its value.
constexpr std::array<std::string_view, kKeyCount> kNames{
    "None",       "A",         "B",          "C",           "D",
    "E",          "F",         "G",          "H",           "I",
    "J",          "K",         "L",          "M",           "N",
    "O",          "P",         "Q",          "R",           "S",
    "T",          "U",         "V",          "W",           "X",
    "Y",          "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",     "Alpha9",    "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "Space",     "Escape",     "Return",      "Backspace",
    "Tab",        "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",  "F1",         "F2",          "F3",
    "F4",         "F5",        "F6",         "F7",          "F8",
    "F9",         "F10",       "F11",        "F12",
};
// Too few names would still compile, leaving empty views at the end of the array, so checking the
// last slot catches that. Only the last slot is checked; the order of the others must be kept by
// hand.
static_assert(kNames.back() == "F12", "a key was added to Key without a name here");

}  // namespace

std::string_view KeyName(Key key) {
  const auto index = static_cast<std::size_t>(key);
  // `Key::Count` equals the table's size, so it and any larger cast value fall back to "None"
  // instead of reading past the end.
  return index < kNames.size() ? kNames[index] : "None";
}

std::optional<Key> KeyFromName(std::string_view name) {
  // Starts at 1 to skip `Key::None` in slot 0, so "None" finds nothing while "A" matches at 1 and
  // gives `Key::A`.
  for (std::size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace platform
