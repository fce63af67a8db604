/*
 * Turns a played level's inputs into JSON lines and back. ToJsonLines writes the header, the
 * inputs in their stored order and the end line; ParseInputRecording reads the text line by line,
 * with two flags holding it to that order, and returns either the whole recording or the first
 * error with its line number. Both directions share one table of input names, so a name changed
 * there no longer matches recordings already saved.
 */
#include "level/InputRecording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/data/JsonText.h"

namespace {

using Kind = RecordedInput::Kind;

// Axis has no entry because its lines carry an "axis" field instead: InputKindName falls back to
// "axis" for it, and KindFromName cannot return it.
constexpr std::array<std::pair<Kind, std::string_view>, 7> kInputNames{{
    {Kind::GasDown, "gas_down"},
    {Kind::GasUp, "gas_up"},
    {Kind::BrakeDown, "brake_down"},
    {Kind::BrakeUp, "brake_up"},
    {Kind::Gear, "gear"},
    {Kind::DeclineRevive, "decline_revive"},
    {Kind::Revive, "revive"},
}};

std::optional<Kind> KindFromName(std::string_view name) {
  for (const auto& [kind, text] : kInputNames) {
    if (text == name) return kind;
  }
  return std::nullopt;
}

/// The whole-number field `key` from 0 to `highest`, or an error message.
std::optional<long long> WholeNumber(const nlohmann::json& line, const char* key, std::string& error,
                                     long long highest = std::numeric_limits<long long>::max()) {
  const auto found = line.find(key);
  if (found == line.end()) {
    error = std::string("'") + key + "' is missing";
    return std::nullopt;
  }
  // An unsigned value past the signed range would read back negative: refuse it too.
  const bool whole = found->is_number_integer() && !(found->is_number_unsigned() &&
                                                     found->get<std::uint64_t>() > static_cast<std::uint64_t>(highest));
  // `whole` is tested first, so the number is read as signed only once it is known to be an
  // integer that fits. Both 3.0, which JSON holds as a floating-point number, and -1 are refused.
  if (!whole || found->get<long long>() < 0 || found->get<long long>() > highest) {
    error = std::string("'") + key + "' must be a whole number of 0 or more";
    if (highest != std::numeric_limits<long long>::max()) error += " and at most " + std::to_string(highest);
    return std::nullopt;
  }
  return found->get<long long>();
}

/// The seed: any unsigned 64-bit number.
std::optional<std::uint64_t> Seed(const nlohmann::json& line, std::string& error) {
  const auto found = line.find("seed");
  if (found == line.end()) {
    error = "'seed' is missing";
    return std::nullopt;
  }
  // The JSON library keeps a non-negative integer as unsigned and one too big for 64 bits as
  // floating point, so -1 and 18446744073709551616 both fail here.
  if (!found->is_number_unsigned()) {
    error = "'seed' must be a whole number from 0 to 18446744073709551615";
    return std::nullopt;
  }
  return found->get<std::uint64_t>();
}

}  // namespace

std::string_view InputKindName(RecordedInput::Kind kind) {
  for (const auto& [value, text] : kInputNames) {
    if (value == kind) return text;
  }
  return "axis";
}

std::string InputRecording::ToJsonLines() const {
  std::ostringstream out;
  // dump() without an indent puts an object on one line and escapes line breaks inside strings,
  // which the line-by-line reader depends on.
  out << nlohmann::json{{"recording", 1}, {"level", level}, {"car", car}, {"seed", seed}, {"ads", ads}}.dump() << '\n';
  for (const RecordedInput& input : inputs) {
    nlohmann::json line{{"frame", input.frame}, {"step", input.step}};
    if (input.kind == Kind::Axis) {
      line["axis"] = input.axis;
      // Written as a double: every float survives the round trip exactly.
      line["value"] = static_cast<double>(input.value);
    } else {
      line["input"] = std::string(InputKindName(input.kind));
    }
    out << line.dump() << '\n';
  }
  out << nlohmann::json{{"frame", endFrame}, {"end", true}}.dump() << '\n';
  return out.str();
}

// The limit is 60 * 180 = 10800 frames: an end frame of 20000 gives 10800, one of 500 stays 500.
long long InputRecording::PlaybackFrames() const { return std::min(endFrame, kLongestReplayFrames); }

InputRecordingLoad ParseInputRecording(std::string_view text) {
  InputRecording recording;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNumber = 0;
  bool sawHeader = false;
  bool sawEnd = false;
  long long lastFrame = 0;
  auto refuse = [&](const std::string& why) {
    return InputRecordingLoad{std::nullopt, "line " + std::to_string(lineNumber) + ": " + why};
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    // Blank lines are skipped after being counted, so reported line numbers still match the text,
    // and before the end check, so blank lines may follow the end line.
    if (raw.empty()) continue;
    if (sawEnd) return refuse("nothing may follow the end line");
    const platform::JsonText parsed = platform::JsonText::Parse(raw);
    if (!parsed.value || !parsed.value->is_object()) return refuse("not a JSON object");
    const nlohmann::json& line = *parsed.value;
    std::string error;
    if (!sawHeader) {
      if (!line.contains("recording")) return refuse("the first line must be the recording header");
      if (line["recording"] != 1) return refuse("unknown recording format (this game reads format 1)");
      const auto level = WholeNumber(line, "level", error, InputRecording::kHighestLevel);
      // Each field is read only if the one before it was good, so `error` keeps the first failure,
      // and a good seed means level and car can be dereferenced below.
      const auto car = level ? WholeNumber(line, "car", error, InputRecording::kHighestCar) : std::nullopt;
      const auto seed = car ? Seed(line, error) : std::nullopt;
      if (!seed) return refuse(error);
      // Recordings made before the ads came have none: those ads always filled.
      if (line.contains("ads")) {
        // The type is checked first because get<std::string>() throws on any other type.
        if (!line["ads"].is_string() || !platform::AdNetworkSettings::ForMode(line["ads"].get<std::string>())) {
          return refuse(std::string("'ads' must be one of ") + platform::AdNetworkSettings::ModeNames());
        }
        recording.ads = line["ads"].get<std::string>();
      }
      recording.level = static_cast<int>(*level);
      recording.car = static_cast<int>(*car);
      recording.seed = *seed;
      sawHeader = true;
      continue;
    }
    const auto frame = WholeNumber(line, "frame", error);
    if (!frame) return refuse(error);
    // Equal frames pass, since several inputs can fall in one frame: 5, 5, 7 is accepted, 5, 4 is
    // refused. Steps are not compared with each other.
    if (*frame < lastFrame) return refuse("frames must not go back in time (frame " + std::to_string(*frame) + ")");
    lastFrame = *frame;
    // Checked before the step is read, because the end line has a frame but no step.
    if (line.contains("end")) {
      recording.endFrame = *frame;
      sawEnd = true;
      continue;
    }
    const auto step = WholeNumber(line, "step", error);
    if (!step) return refuse(error);
    RecordedInput input;
    input.frame = *frame;
    input.step = *step;
    if (line.contains("input")) {
      const auto kind = line["input"].is_string() ? KindFromName(line["input"].get<std::string>()) : std::nullopt;
      if (!kind)
        return refuse("'input' must be one of gas_down, gas_up, brake_down, brake_up, gear, decline_revive, revive");
      input.kind = *kind;
    } else if (line.contains("axis")) {
      if (!line["axis"].is_string() || (line["axis"] != "Vertical" && line["axis"] != "Horizontal")) {
        return refuse("'axis' must be \"Vertical\" or \"Horizontal\"");
      }
      // contains() must come first: operator[] on a const object requires the key to exist.
      if (!line.contains("value") || !line["value"].is_number() ||
          !(std::fabs(line["value"].get<double>()) <= InputRecording::kLargestAxisValue)) {
        return refuse("'value' must be a number from -1000000 to 1000000");
      }
      input.kind = Kind::Axis;
      input.axis = line["axis"].get<std::string>();
      // Narrowing gives back the float that was written: 0.1f goes out as 0.10000000149011612 and
      // returns as 0.1f.
      input.value = static_cast<float>(line["value"].get<double>());
    } else {
      return refuse("a line needs 'input', 'axis' or 'end'");
    }
    recording.inputs.push_back(std::move(input));
  }
  if (!sawHeader) return InputRecordingLoad{std::nullopt, "line 1: the recording is empty"};
  // lineNumber is still that of the last line read, so the message points to where the text stops.
  if (!sawEnd) return refuse("the recording has no end line (was it cut short?)");
  return InputRecordingLoad{std::move(recording), {}};
}
