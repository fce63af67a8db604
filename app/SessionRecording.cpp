/*
 * Turns a session recording into JSON lines and back: a header, one line per step, and an end line
 * that shows the text is whole. Reading takes each line through a Fields object, which keeps the
 * first refusal; the parser puts the line number before it and stops, so a caller gets a full
 * recording or one error. Both directions share the table of event names and the Has... tests for
 * which fields an event carries, so a new event type needs its place in each of these.
 */
#include "app/SessionRecording.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CommandLine.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/data/JsonText.h"
#include "platform/input/KeyNames.h"

namespace {

using Json = nlohmann::ordered_json;
// Lines are read through the one JSON reader, which refuses nesting too deep to copy safely.
using ParsedJson = nlohmann::json;
using Type = platform::InputEvent::Type;

constexpr long long kLastFrame = CommandLine::kMostFrames;

/// The events a session file may hold (an axis or a tilt is no finger's doing).
constexpr std::array<std::pair<Type, std::string_view>, 11> kEventNames{{
    {Type::PointerDown, "pointer_down"},
    {Type::PointerUp, "pointer_up"},
    {Type::PointerMove, "pointer_move"},
    {Type::TouchBegin, "touch_begin"},
    {Type::TouchMove, "touch_move"},
    {Type::TouchEnd, "touch_end"},
    {Type::TouchCancel, "touch_cancel"},
    {Type::KeyDown, "key_down"},
    {Type::KeyUp, "key_up"},
    {Type::Scroll, "scroll"},
    {Type::FocusLost, "focus_lost"},
}};

std::optional<Type> EventType(std::string_view name) {
  for (const auto& [type, text] : kEventNames) {
    if (text == name) return type;
  }
  return std::nullopt;
}

std::string_view EventName(Type type) {
  for (const auto& [value, text] : kEventNames) {
    if (value == type) return text;
  }
  return "focus_lost";
}

// ReadEvent requires the fields these tests name and EventLine writes the same ones, which keeps
// the two in step. A cancelled touch has a finger but no position.
bool HasPosition(Type type) {
  return type == Type::PointerDown || type == Type::PointerUp || type == Type::PointerMove ||
         type == Type::TouchBegin || type == Type::TouchMove || type == Type::TouchEnd;
}
bool HasButton(Type type) { return type == Type::PointerDown || type == Type::PointerUp; }
bool HasFinger(Type type) {
  return type == Type::TouchBegin || type == Type::TouchMove || type == Type::TouchEnd || type == Type::TouchCancel;
}
bool HasKey(Type type) { return type == Type::KeyDown || type == Type::KeyUp; }

/// Reads one line's fields; the first refusal is kept in `error` and later reads give up.
class Fields {
 public:
  explicit Fields(const ParsedJson& line) : line_(line) {}

  const std::string& error() const { return error_; }
  bool ok() const { return error_.empty(); }

  // `highest` must not be negative, since it is cast to unsigned for the comparison. A number
  // written as 5.0 is refused, because JSON reads it as a float.
  std::optional<long long> Whole(const char* key, long long lowest, long long highest) {
    const ParsedJson* value = Find(key);
    if (!value) return std::nullopt;
    // An unsigned value past the signed range would read back negative: compare it unsigned.
    const bool inRange =
        value->is_number_integer() &&
        (value->is_number_unsigned() ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(highest) &&
                                           static_cast<long long>(value->get<std::uint64_t>()) >= lowest
                                     : value->get<long long>() >= lowest && value->get<long long>() <= highest);
    if (!inRange) {
      return Refuse(key, "must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return value->get<long long>();
  }

  std::optional<float> Coordinate(const char* key) {
    const ParsedJson* value = Find(key);
    if (!value) return std::nullopt;
    // Anything that is not a number becomes NaN, so the one check below refuses wrong types along
    // with values too far out. The range is tested on the double, before it is narrowed.
    const double number = value->is_number() ? value->get<double>() : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(number) || std::fabs(number) > SessionRecording::kFarthestPoint) {
      return Refuse<float>(key, "must be a number from -1e6 to 1e6");
    }
    return static_cast<float>(number);
  }

  std::optional<std::string> Name(const char* key, std::size_t longest) {
    const ParsedJson* value = Find(key);
    if (!value) return std::nullopt;
    // The length counts bytes, not characters, so a name with accented letters reaches the limit
    // sooner.
    if (!value->is_string() || value->get_ref<const std::string&>().empty() ||
        value->get_ref<const std::string&>().size() > longest) {
      return Refuse<std::string>(key, "must be a name of 1 to " + std::to_string(longest) + " bytes");
    }
    return value->get<std::string>();
  }

  /// Empty optional with the refusal noted; `why` follows the quoted field name.
  template <typename T = long long>
  std::optional<T> Refuse(const char* key, const std::string& why) {
    if (error_.empty()) error_ = std::string("'") + key + "' " + why;
    return std::nullopt;
  }

 private:
  // Null means either that the key is missing or that an earlier read was refused. Callers need
  // not tell these apart, as `error_` is set in both cases.
  const ParsedJson* Find(const char* key) {
    if (!error_.empty()) return nullptr;
    const auto found = line_.find(key);
    if (found == line_.end()) {
      error_ = std::string("'") + key + "' is missing";
      return nullptr;
    }
    return &*found;
  }

  // Held by reference: the parsed line has to outlive this reader.
  const ParsedJson& line_;
  std::string error_;
};

// The caller has already checked that "session" is there. Every other field is optional and keeps
// the recording's default when absent. Each is tested with contains() first, because operator[] on
// a const object requires the key to exist.
void ReadHeader(const ParsedJson& line, Fields& fields, SessionRecording& recording) {
  if (line["session"] != 1) {
    (void)fields.Refuse("session", "must be 1 (this game reads session format 1)");
    return;
  }
  if (line.contains("seed")) {
    // Whole() stops at the signed range, but a seed may use all 64 bits. The parser marks a whole
    // number without a minus sign as unsigned, so -1 and 1.0 are both refused here.
    if (!line["seed"].is_number_unsigned()) {
      (void)fields.Refuse("seed", "must be a whole number from 0 to 18446744073709551615");
      return;
    }
    recording.seed = line["seed"].get<std::uint64_t>();
  }
  if (line.contains("ads")) {
    if (!line["ads"].is_string() || !platform::AdNetworkSettings::ForMode(line["ads"].get<std::string>())) {
      (void)fields.Refuse("ads", std::string("must be one of ") + platform::AdNetworkSettings::ModeNames());
      return;
    }
    recording.ads = line["ads"].get<std::string>();
  }
  if (line.contains("screen")) {
    const ParsedJson& screen = line["screen"];
    // An unsigned value past the signed range turns negative in get<long long>() and so falls
    // below the smallest side.
    const auto side = [](const ParsedJson& value) {
      return value.is_number_integer() && value.get<long long>() >= SessionRecording::kSmallestScreen &&
             value.get<long long>() <= SessionRecording::kLargestScreen;
    };
    if (!screen.is_array() || screen.size() != 2 || !side(screen[0]) || !side(screen[1])) {
      (void)fields.Refuse("screen", "must be [width, height], each a whole number from 64 to 8192");
      return;
    }
    recording.width = screen[0].get<int>();
    recording.height = screen[1].get<int>();
  }
  if (line.contains("save")) {
    const ParsedJson& save = line["save"];
    if (!save.is_object() || save.size() > SessionRecording::kMostSaveKeys) {
      (void)fields.Refuse("save", "must be an object of at most 64 keys");
      return;
    }
    for (const auto& [key, value] : save.items()) {
      if (key.empty() || key.size() > SessionRecording::kLongestName) {
        (void)fields.Refuse("save", "key names are 1 to 64 bytes");
        return;
      }
      // The way a number is written picks its stored type: 2 becomes an int32 and 2.0 a float.
      // HeaderLine keeps the difference, since a float of 2 is dumped as 2.0.
      if (value.is_number_float()) {
        const double number = value.get<double>();
        // 1e39 is finite as a double but beyond the largest float, about 3.4e38, so it has to be
        // refused before the cast.
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
          (void)fields.Refuse("save", "'" + key + "' must be a whole number that fits 32 bits or a float");
          return;
        }
        recording.save[key] = static_cast<float>(number);
        continue;
      }
      // Unsigned values are compared as unsigned, so that huge ones cannot wrap into range.
      // 2147483647 and -2147483648 pass, 2147483648 does not.
      if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<std::uint64_t>() > INT32_MAX) ||
          (!value.is_number_unsigned() && (value.get<long long>() < INT32_MIN || value.get<long long>() > INT32_MAX))) {
        (void)fields.Refuse("save", "'" + key + "' must be a whole number that fits 32 bits or a float");
        return;
      }
      recording.save[key] = value.get<std::int32_t>();
    }
  }
  if (line.contains("monkey")) {
    // A refusal is already noted in `fields`, where the caller looks after this returns. The
    // lowest value of 1 matches HeaderLine, which leaves the field out at 0.
    if (const auto frames = fields.Whole("monkey", 1, SessionRecording::kMostMonkeyFrames)) {
      recording.monkeyFrames = *frames;
    }
  }
}

// Fills in the event of a step whose frame is already set. Fields that do not belong to the
// event's type are ignored.
std::optional<SessionStep> ReadEvent(const ParsedJson& line, Fields& fields, SessionStep step) {
  const auto type = line["event"].is_string() ? EventType(line["event"].get<std::string>()) : std::nullopt;
  if (!type) {
    return fields.Refuse<SessionStep>("event",
                                      "must be one of pointer_down, pointer_up, pointer_move, touch_begin, "
                                      "touch_move, touch_end, touch_cancel, key_down, key_up, scroll, focus_lost");
  }
  platform::InputEvent& event = step.event;
  event.type = *type;
  if (HasButton(*type)) {
    if (const auto button = fields.Whole("button", 0, 2)) event.button = static_cast<int>(*button);
  }
  if (HasFinger(*type)) {
    if (const auto finger = fields.Whole("finger", 0, SessionRecording::kHighestFinger))
      event.finger = static_cast<int>(*finger);
  }
  if (HasPosition(*type)) {
    // If x is refused, the read of y gives up at once and the error still names x. The position is
    // set only when both are good.
    const auto x = fields.Coordinate("x");
    const auto y = fields.Coordinate("y");
    if (x && y) event.position = {*x, *y};
  }
  if (HasKey(*type)) {
    // A missing key, a value that is not a string and an unknown name all end in the same refusal.
    const auto name = line.contains("key") && line["key"].is_string()
                          ? platform::KeyFromName(line["key"].get<std::string>())
                          : std::nullopt;
    if (!name)
      return fields.Refuse<SessionStep>("key", "must name a key (\"W\", \"Alpha1\", \"UpArrow\", \"Escape\", ...)");
    event.key = *name;
  }
  if (*type == Type::Scroll) {
    if (const auto value = fields.Coordinate("value")) event.value = *value;
  }
  // The reads above leave a default behind when refused, so this one check stands for them all.
  if (!fields.ok()) return std::nullopt;
  return step;
}

Json EventLine(const platform::InputEvent& event) {
  Json line;
  line["event"] = std::string(EventName(event.type));
  if (HasButton(event.type)) line["button"] = event.button;
  if (HasFinger(event.type)) line["finger"] = event.finger;
  if (HasPosition(event.type)) {
    // Written as doubles: every float reads back to the same bits.
    line["x"] = static_cast<double>(event.position.x);
    line["y"] = static_cast<double>(event.position.y);
  }
  if (HasKey(event.type)) line["key"] = std::string(platform::KeyName(event.key));
  if (event.type == Type::Scroll) line["value"] = static_cast<double>(event.value);
  return line;
}

}  // namespace

std::string SessionRecording::HeaderLine() const {
  // "session" has to stay first: RecordingFile tells a session by its first key, and ordered_json
  // keeps the order of insertion.
  Json header{{"session", 1}, {"seed", seed}, {"ads", ads}, {"screen", {width, height}}};
  if (!save.empty()) {
    Json keys = Json::object();
    for (const auto& [key, value] : save) {
      // A float is written as a double, which reads back to the same float.
      if (const float* number = std::get_if<float>(&value)) {
        keys[key] = static_cast<double>(*number);
      } else {
        keys[key] = std::get<std::int32_t>(value);
      }
    }
    header["save"] = keys;
  }
  if (monkeyFrames > 0) header["monkey"] = monkeyFrames;
  return header.dump() + '\n';
}

// "frame" says when the step happens and "frames" how long a hold lasts:
// {"frame":10,"hold":"A","frames":30} starts at frame 10 and lasts 30.
std::string SessionRecording::StepLine(const SessionStep& step) {
  Json line{{"frame", step.frame}};
  switch (step.kind) {
    case SessionStep::Kind::Event:
      // Merges the event's fields in after "frame", which therefore stays first on the line.
      line.update(EventLine(step.event));
      break;
    case SessionStep::Kind::Press:
      line["press"] = step.widget;
      break;
    case SessionStep::Kind::Hold:
      line["hold"] = step.widget;
      line["frames"] = step.holdFrames;
      break;
  }
  return line.dump() + '\n';
}

std::string SessionRecording::EndLine(long long frame) { return Json{{"frame", frame}, {"end", true}}.dump() + '\n'; }

// The text reads back only if `endFrame` is later than the last step's frame: with a last step at
// 100, it must be at least 101.
std::string SessionRecording::ToJsonLines() const {
  std::string text = HeaderLine();
  for (const SessionStep& step : steps) text += StepLine(step);
  return text + EndLine(endFrame);
}

SessionRecordingLoad ParseSessionRecording(std::string_view text) {
  SessionRecording recording;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNumber = 0;
  bool sawHeader = false;
  bool sawEnd = false;
  int endLine = 0;
  long long lastFrame = 0;
  // Takes `lineNumber` by reference, so the message names the line being read at the time of the
  // call.
  auto refuse = [&](const std::string& why) {
    return SessionRecordingLoad{std::nullopt, "line " + std::to_string(lineNumber) + ": " + why};
  };
  while (std::getline(in, raw)) {
    // Counted before blank lines are skipped, so that the number in an error matches the line in
    // the file.
    ++lineNumber;
    if (raw.empty()) continue;
    if (sawEnd) return refuse("nothing may follow the end line");
    platform::JsonText parsed = platform::JsonText::Parse(raw);
    if (!parsed.value || !parsed.value->is_object()) return refuse("not a JSON object");
    // `parsed` owns the value that `line` and `fields` refer to, and all three last for one turn
    // of the loop.
    const ParsedJson& line = *parsed.value;
    Fields fields(line);
    if (!sawHeader) {
      if (!line.contains("session")) return refuse("the first line must be the session header");
      ReadHeader(line, fields, recording);
      if (!fields.ok()) return refuse(fields.error());
      sawHeader = true;
      continue;
    }
    const auto frame = fields.Whole("frame", 0, kLastFrame);
    if (!frame) return refuse(fields.error());
    // Equal frames are allowed, so several steps can share one frame; they keep their order in the
    // file.
    if (*frame < lastFrame) return refuse("'frame' must not go back in time (frame " + std::to_string(*frame) + ")");
    lastFrame = *frame;
    // Counts the kinds named so that none and several are refused alike: a line with both "press"
    // and "hold" gives 2.
    const int kinds = static_cast<int>(line.contains("event")) + static_cast<int>(line.contains("press")) +
                      static_cast<int>(line.contains("hold")) + static_cast<int>(line.contains("end"));
    if (kinds != 1) return refuse("a line needs one of 'event', 'press', 'hold' or 'end'");
    if (line.contains("end")) {
      if (line["end"] != true) return refuse("'end' must be true");
      recording.endFrame = *frame;
      endLine = lineNumber;
      sawEnd = true;
      continue;
    }
    SessionStep step;
    step.frame = *frame;
    if (line.contains("event")) {
      std::optional<SessionStep> event = ReadEvent(line, fields, std::move(step));
      if (!event) return refuse(fields.error());
      recording.steps.push_back(std::move(*event));
      continue;
    }
    const bool hold = line.contains("hold");
    step.kind = hold ? SessionStep::Kind::Hold : SessionStep::Kind::Press;
    const auto widget = fields.Name(hold ? "hold" : "press", SessionRecording::kLongestName);
    // A press asks for no length, so its empty `frames` is no refusal and `holdFrames` keeps its
    // default.
    const auto frames = hold && widget ? fields.Whole("frames", 1, SessionRecording::kLongestHold) : std::nullopt;
    if (!fields.ok()) return refuse(fields.error());
    // Cannot be empty here: Name() returns nothing only with an error noted, and that was checked
    // just above.
    step.widget = *widget;
    if (frames) step.holdFrames = static_cast<int>(*frames);
    recording.steps.push_back(std::move(step));
  }
  if (!sawHeader) return SessionRecordingLoad{std::nullopt, "line 1: the session is empty"};
  if (!sawEnd) return refuse("the session has no end line (was it cut short?)");
  // Names the line through `endLine`, because blank lines after the end may have moved
  // `lineNumber` on. A session without steps may end at any frame, even 0.
  if (!recording.steps.empty() && recording.steps.back().frame >= recording.endFrame) {
    return SessionRecordingLoad{
        std::nullopt, "line " + std::to_string(endLine) + ": 'frame' of the end must come after the last step's"};
  }
  return SessionRecordingLoad{std::move(recording), {}};
}
