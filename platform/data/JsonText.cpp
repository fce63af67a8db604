/*
 * Parses JSON text and turns the library's exceptions into a returned error text, so a caller gets
 * either a value or words to show.
 */
#include "platform/data/JsonText.h"

namespace platform {

std::string JsonMessage(const nlohmann::json::exception& error) {
  std::string_view message = error.what();
  if (message.starts_with('[')) {
    if (const auto close = message.find("] "); close != std::string_view::npos) message.remove_prefix(close + 2);
  }
  constexpr std::string_view kAt = "parse error at ";
  constexpr std::string_view kPlain = "parse error: ";
  if (message.starts_with(kAt)) {
    message.remove_prefix(kAt.size());
    const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&error);
    const std::string byte = parse ? " at byte " + std::to_string(parse->byte) : std::string(" at");
    if (const auto colon = message.find(": "); colon != std::string_view::npos) {
      return byte + " (" + std::string(message.substr(0, colon)) + "): " + std::string(message.substr(colon + 2));
    }
  } else if (message.starts_with(kPlain)) {
    message.remove_prefix(kPlain.size());
  }
  return ": " + std::string(message);
}

JsonText JsonText::Parse(std::string_view text) {
  try {
    return {nlohmann::json::parse(text), {}};
  } catch (const nlohmann::json::exception& error) {
    // A number past a double ("1e999") is not a parse error to the library but is one here.
    return {std::nullopt, "not valid JSON" + JsonMessage(error)};
  }
}

}  // namespace platform
