#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// One JSON document parsed from text, or why it is not JSON.
struct [[nodiscard]] JsonText {
  std::optional<nlohmann::json> value;
  /// "not valid JSON at byte 23 (line 1, column 24): syntax error while parsing value - ...";
  /// empty when the text parsed.
  std::string error;

  /// Parses `text`. Never throws.
  static JsonText Parse(std::string_view text);
};

/// The JSON library's message in plain words: without its "[json.exception.parse_error.101]"
/// tag, and for a parse error with the place first, " at byte 23 (line 1, column 24): ...".
/// Starts with a space or a colon, to follow "not valid JSON" or "could not be read".
std::string JsonMessage(const nlohmann::json::exception& error);

}  // namespace platform
