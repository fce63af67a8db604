#include "app/CommandLine.h"

#include <charconv>

namespace {

bool ParseCount(const std::string& text, int& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || value < 0) return false;
  out = value;
  return true;
}

}  // namespace

std::string CommandLine::Usage() {
  return "usage: parking [--headless] [--frames N] [--save-dir DIR] [--help]\n"
         "  --headless      run without a window or sound (the default when there is no display)\n"
         "  --frames N      run N frames headless, then exit (default 600)\n"
         "  --save-dir DIR  keep the saved progress in DIR instead of the user's data folder\n"
         "  --help          show this list";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The option's value, or null when the command line ends first.
    auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--frames") {
      const std::string* text = value();
      if (!text) return {std::nullopt, "--frames needs a number of frames"};
      if (!ParseCount(*text, options.frames)) {
        return {std::nullopt, "--frames needs a whole number of 0 or more, not '" + *text + "'"};
      }
    } else if (argument == "--save-dir") {
      const std::string* text = value();
      if (!text || text->empty()) return {std::nullopt, "--save-dir needs a folder"};
      options.saveDir = *text;
    } else {
      return {std::nullopt, "unknown option '" + argument + "' (see parking --help)"};
    }
  }
  return {options, {}};
}
