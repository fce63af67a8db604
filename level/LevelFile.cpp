#include "level/LevelFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::json;

constexpr float kJoinTolerance = 0.05f;    // a gear change happens standing still (m)
constexpr float kJoinYawTolerance = 1.0f;  // (degrees)

const char* GearName(PathGear gear) { return gear == PathGear::Forward ? "forward" : "reverse"; }

const char* KindName(BarrierKind kind) {
  switch (kind) {
    case BarrierKind::Cone:
      return "cone";
    case BarrierKind::Wall:
      return "wall";
    case BarrierKind::Kerb:
      return "kerb";
    case BarrierKind::ParkedCar:
      return "parkedCar";
  }
  return "cone";
}

/// The colour a barrier gets when its file does not say.
platform::Color DefaultColor(BarrierKind kind) {
  switch (kind) {
    case BarrierKind::Cone:
      return {1.0f, 0.45f, 0.05f, 1};
    case BarrierKind::Wall:
      return {0.78f, 0.76f, 0.72f, 1};
    case BarrierKind::Kerb:
      return {0.85f, 0.85f, 0.85f, 1};
    case BarrierKind::ParkedCar:
      return {0.2f, 0.35f, 0.7f, 1};
  }
  return {};
}

constexpr std::array<std::pair<const char*, std::uint8_t>, 4> kLineNames{
    {{"left", BayLines::kLeft}, {"right", BayLines::kRight}, {"back", BayLines::kBack}, {"front", BayLines::kFront}}};

/// Shortest text that reads back as the same value: "-5", "0.25", "1e+300"; whole numbers
/// in plain digits ("5000", not "5e+03").
std::string NumberText(double value) {
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return std::to_string(static_cast<long long>(value));
  char text[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

/// The interval a number of a level file must lie in, with its unit. Every number has one,
/// so nothing absurd (a cone 1e30 m away, a heading of a million degrees) reaches the
/// physics or the drawing.
struct Range {
  double low = 0;
  double high = 0;
  bool lowIncluded = true;  ///< false: strictly above `low`
  const char* unit = "";

  bool Allows(double value) const { return (lowIncluded ? value >= low : value > low) && value <= high; }
  std::string Words() const {
    return std::string("must be ") + (lowIncluded ? "between " : "above ") + NumberText(low) +
           (lowIncluded ? " and " : " and at most ") + NumberText(high) + " " + unit;
  }
};
constexpr Range Within(double low, double high, const char* unit) { return {low, high, true, unit}; }
constexpr Range AboveUpTo(double low, double high, const char* unit) { return {low, high, false, unit}; }

/// Any place on the course: a level is a car park, not a country.
constexpr Range kPlace = Within(-5000, 5000, "m");
/// Any heading; a turn and a bit either way.
constexpr Range kHeading = Within(-360, 360, "degrees");

float YawGap(float a, float b) {
  float delta = std::fmod(std::fabs(a - b), 360.0f);
  return delta > 180.0f ? 360.0f - delta : delta;
}

/// Walks one parsed file, keeping the first problem as the error line.
class Reader {
 public:
  explicit Reader(std::string_view label) : label_(label) {}

  const std::string& error() const { return error_; }

  bool Fail(const std::string& field, std::string_view problem) {
    if (error_.empty()) {
      error_ = "[Levels] " + label_ + ": " + field;
      if (!problem.empty()) error_ += " " + std::string(problem);
    }
    return false;
  }

  /// Refuses keys this object does not know; "_" keys are notes.
  bool KnownKeys(const Json& object, const std::string& field, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
      if (!key.empty() && key[0] == '_') continue;
      bool found = false;
      for (std::string_view name : known) found = found || key == name;
      if (!found) {
        std::string list;
        for (std::string_view name : known) list += (list.empty() ? "" : ", ") + std::string(name);
        return Fail(Join(field, key), "is not a known field (known here: " + list + ")");
      }
    }
    return true;
  }

  /// The member `key`, or null when it is absent (fails when it is required).
  const Json* Member(const Json& object, const std::string& field, const char* key, bool required,
                     std::string_view whatItIs) {
    const auto found = object.find(key);
    if (found == object.end()) {
      if (required) Fail(Join(field, key), "is missing: " + std::string(whatItIs));
      return nullptr;
    }
    return &*found;
  }

  bool Object(const Json& value, const std::string& field) {
    return value.is_object() || Fail(field, "must be an object");
  }

  bool Number(const Json& value, const std::string& field, float& out, const Range& range) {
    if (!value.is_number()) return Fail(field, "must be a number (" + std::string(range.unit) + ")");
    const double number = value.get<double>();
    if (!range.Allows(number)) return Fail(field, range.Words() + " (got " + NumberText(number) + ")");
    out = static_cast<float>(number);
    return true;
  }

  /// `count` numbers; `ranges` holds one range for all of them, or one for each.
  bool Numbers(const Json& value, const std::string& field, float* out, std::size_t count,
               std::initializer_list<Range> ranges, std::string_view meaning) {
    const std::string shape = "must have " + std::to_string(count) + " numbers " + std::string(meaning);
    if (!value.is_array() || value.size() != count) return Fail(field, shape);
    for (std::size_t i = 0; i < count; ++i) {
      const Json& item = value[i];
      if (!item.is_number()) return Fail(field, shape);
      const Range& range = ranges.size() == count ? ranges.begin()[i] : *ranges.begin();
      const double number = item.get<double>();
      if (!range.Allows(number)) return Fail(Index(field, i), range.Words() + " (got " + NumberText(number) + ")");
      out[i] = static_cast<float>(number);
    }
    return true;
  }

  bool Vector(const Json& value, const std::string& field, core::Vector3& out, const Range& range,
              std::string_view meaning) {
    float numbers[3];
    if (!Numbers(value, field, numbers, 3, {range}, meaning)) return false;
    out = {numbers[0], numbers[1], numbers[2]};
    return true;
  }

  bool Colour(const Json& value, const std::string& field, platform::Color& out) {
    const char* shape = "must be [r, g, b] or [r, g, b, a], each from 0 to 1";
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return Fail(field, shape);
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return Fail(field, shape);
      const double channel = value[i].get<double>();
      if (!(channel >= 0 && channel <= 1)) return Fail(field, shape);
      channels[i] = static_cast<float>(channel);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }

  static std::string Join(const std::string& field, std::string_view key) {
    return field.empty() ? std::string(key) : field + "." + std::string(key);
  }
  static std::string Index(const std::string& field, std::size_t index) {
    return field + "[" + std::to_string(index) + "]";
  }

 private:
  std::string label_;
  std::string error_;
};

bool ReadGround(Reader& r, const Json& value, GroundSettings& ground) {
  const std::string field = "ground";
  if (!r.Object(value, field) || !r.KnownKeys(value, field, {"center", "size", "color", "lineColor"})) return false;
  float size[2];
  const Json* sizeValue = r.Member(value, field, "size", true, "the ground needs [width, length] (m)");
  if (!sizeValue ||
      !r.Numbers(*sizeValue, field + ".size", size, 2, {AboveUpTo(0, 10000, "m")}, "(width, length in m)")) {
    return false;
  }
  ground.width = size[0];
  ground.length = size[1];
  if (const Json* center = r.Member(value, field, "center", false, "")) {
    float xz[2];
    if (!r.Numbers(*center, field + ".center", xz, 2, {kPlace}, "(x, z in m)")) return false;
    ground.centerX = xz[0];
    ground.centerZ = xz[1];
  }
  if (const Json* color = r.Member(value, field, "color", false, "")) {
    if (!r.Colour(*color, field + ".color", ground.color)) return false;
  }
  if (const Json* color = r.Member(value, field, "lineColor", false, "")) {
    if (!r.Colour(*color, field + ".lineColor", ground.lineColor)) return false;
  }
  return true;
}

bool ReadSpawn(Reader& r, const Json& value, SpawnSettings& spawn) {
  const std::string field = "spawn";
  if (!r.Object(value, field) || !r.KnownKeys(value, field, {"position", "yaw"})) return false;
  const Json* position = r.Member(value, field, "position", true, "the spawn point needs [x, y, z] (m)");
  if (!position || !r.Vector(*position, field + ".position", spawn.position, kPlace, "(x, y, z in m)")) return false;
  const Json* yaw = r.Member(value, field, "yaw", true, "the spawn point needs the car's heading (degrees)");
  return yaw && r.Number(*yaw, field + ".yaw", spawn.yaw, kHeading);
}

bool ReadSpot(Reader& r, const Json& value, SpotSettings& spot) {
  const std::string field = "spot";
  if (!r.Object(value, field) ||
      !r.KnownKeys(value, field, {"position", "yaw", "baySize", "lines", "triggerCenter", "triggerSize"})) {
    return false;
  }
  const Json* position =
      r.Member(value, field, "position", true, "the spot needs the middle of its bay, [x, y, z] (m)");
  if (!position || !r.Vector(*position, field + ".position", spot.position, kPlace, "(x, y, z in m)")) return false;
  const Json* yaw = r.Member(value, field, "yaw", true, "the spot needs the bay's heading (degrees)");
  if (!yaw || !r.Number(*yaw, field + ".yaw", spot.yaw, kHeading)) return false;
  float bay[2];
  const Json* baySize = r.Member(value, field, "baySize", true, "the spot needs [width, length] of its bay (m)");
  if (!baySize || !r.Numbers(*baySize, field + ".baySize", bay, 2, {AboveUpTo(0, 100, "m")}, "(width, length in m)")) {
    return false;
  }
  spot.bayWidth = bay[0];
  spot.bayLength = bay[1];
  const Json* triggerSize =
      r.Member(value, field, "triggerSize", true, "the spot needs the size of its trigger box (m)");
  if (!triggerSize || !r.Vector(*triggerSize, field + ".triggerSize", spot.triggerSize, AboveUpTo(0, 100, "m"),
                                "(width, height, length in m)")) {
    return false;
  }
  spot.triggerCenter = {0, spot.triggerSize.y * 0.5f, 0};
  if (const Json* center = r.Member(value, field, "triggerCenter", false, "")) {
    if (!r.Vector(*center, field + ".triggerCenter", spot.triggerCenter, kPlace,
                  "(x, y, z in m, in the bay's frame)")) {
      return false;
    }
  }
  if (const Json* lines = r.Member(value, field, "lines", false, "")) {
    const char* shape = "must be a list of \"left\", \"right\", \"back\" and \"front\"";
    if (!lines->is_array()) return r.Fail(field + ".lines", shape);
    spot.lines = 0;
    for (const Json& line : *lines) {
      std::uint8_t bit = 0;
      if (line.is_string()) {
        for (const auto& [name, value] : kLineNames) {
          if (line.get_ref<const std::string&>() == name) bit = value;
        }
      }
      if (bit == 0) return r.Fail(field + ".lines", shape);
      spot.lines |= bit;
    }
  }
  return true;
}

bool ReadBarrier(Reader& r, const Json& value, const std::string& field, BarrierSettings& barrier) {
  if (!r.Object(value, field) || !r.KnownKeys(value, field, {"kind", "position", "yaw", "size", "color"})) return false;
  const char* kinds = "must be one of \"cone\", \"wall\", \"kerb\", \"parkedCar\"";
  const Json* kind =
      r.Member(value, field, "kind", true, "say what it is: \"cone\", \"wall\", \"kerb\" or \"parkedCar\"");
  if (!kind) return false;
  if (!kind->is_string()) return r.Fail(field + ".kind", kinds);
  const std::string& name = kind->get_ref<const std::string&>();
  if (name == "cone")
    barrier.kind = BarrierKind::Cone;
  else if (name == "wall")
    barrier.kind = BarrierKind::Wall;
  else if (name == "kerb")
    barrier.kind = BarrierKind::Kerb;
  else if (name == "parkedCar")
    barrier.kind = BarrierKind::ParkedCar;
  else
    return r.Fail(field + ".kind", kinds);

  const Json* position =
      r.Member(value, field, "position", true, "a barrier needs the middle of its base, [x, y, z] (m)");
  if (!position || !r.Vector(*position, field + ".position", barrier.position, kPlace, "(x, y, z in m)")) return false;
  barrier.yaw = 0;
  if (const Json* yaw = r.Member(value, field, "yaw", false, "")) {
    if (!r.Number(*yaw, field + ".yaw", barrier.yaw, kHeading)) return false;
  }
  const Json* size = r.Member(value, field, "size", true, "a barrier needs [width, height, length] (m)");
  if (!size ||
      !r.Vector(*size, field + ".size", barrier.size, AboveUpTo(0, 1000, "m"), "(width, height, length in m)")) {
    return false;
  }
  barrier.color = DefaultColor(barrier.kind);
  if (const Json* color = r.Member(value, field, "color", false, "")) {
    if (!r.Colour(*color, field + ".color", barrier.color)) return false;
  }
  return true;
}

bool ReadPath(Reader& r, const Json& value, const SpawnSettings& spawn, LevelPath& path) {
  const std::string field = "path";
  if (!r.Object(value, field) ||
      !r.KnownKeys(value, field, {"clearance", "minTurnRadius", "rearAxleOffset", "carSize", "segments"})) {
    return false;
  }
  if (const Json* clearance = r.Member(value, field, "clearance", false, "")) {
    if (!r.Number(*clearance, field + ".clearance", path.clearance, Within(0, 10, "m"))) return false;
  }
  if (const Json* radius = r.Member(value, field, "minTurnRadius", false, "")) {
    if (!r.Number(*radius, field + ".minTurnRadius", path.minTurnRadius, Within(1, 100, "m"))) return false;
  }
  if (const Json* offset = r.Member(value, field, "rearAxleOffset", false, "")) {
    if (!r.Number(*offset, field + ".rearAxleOffset", path.rearAxleOffset, Within(0, 10, "m"))) return false;
  }
  if (const Json* carSize = r.Member(value, field, "carSize", false, "")) {
    float size[2];
    if (!r.Numbers(*carSize, field + ".carSize", size, 2, {AboveUpTo(0, 20, "m")}, "(width, length in m)"))
      return false;
    path.carWidth = size[0];
    path.carLength = size[1];
  }
  const Json* segments = r.Member(value, field, "segments", true, "a path needs its list of segments");
  if (!segments) return false;
  const std::string segmentsField = field + ".segments";
  if (!segments->is_array() || segments->empty()) return r.Fail(segmentsField, "must be a non-empty list");
  path.segments.resize(segments->size());
  for (std::size_t s = 0; s < segments->size(); ++s) {
    const std::string at = Reader::Index(segmentsField, s);
    const Json& item = (*segments)[s];
    if (!r.Object(item, at) || !r.KnownKeys(item, at, {"gear", "poses"})) return false;
    PathSegment& segment = path.segments[s];
    const Json* gear = r.Member(item, at, "gear", true, "say \"forward\" or \"reverse\"");
    if (!gear) return false;
    if (gear->is_string() && gear->get_ref<const std::string&>() == "forward")
      segment.gear = PathGear::Forward;
    else if (gear->is_string() && gear->get_ref<const std::string&>() == "reverse")
      segment.gear = PathGear::Reverse;
    else
      return r.Fail(at + ".gear", "must be \"forward\" or \"reverse\"");

    const Json* poses = r.Member(item, at, "poses", true, "a segment needs its poses, [[x, z, yaw], ...]");
    if (!poses) return false;
    if (!poses->is_array() || poses->size() < 2) return r.Fail(at + ".poses", "must be a list of at least 2 poses");
    segment.poses.resize(poses->size());
    for (std::size_t p = 0; p < poses->size(); ++p) {
      const std::string poseField = Reader::Index(at + ".poses", p);
      float numbers[3];
      if (!r.Numbers((*poses)[p], poseField, numbers, 3, {kPlace, kPlace, kHeading}, "(x, z in m, yaw in degrees)")) {
        return false;
      }
      segment.poses[p] = {numbers[0], numbers[1], numbers[2]};
      if (p > 0) {
        const GroundPose& before = segment.poses[p - 1];
        const float gap = std::hypot(numbers[0] - before.x, numbers[1] - before.z);
        if (gap > LevelPath::kMaxPoseSpacing) {
          char problem[160];
          std::snprintf(problem, sizeof problem,
                        "is %.2f m from the pose before it; poses must be at most %.0f m apart", gap,
                        LevelPath::kMaxPoseSpacing);
          return r.Fail(poseField, problem);
        }
      }
    }
    const GroundPose& start = segment.poses.front();
    if (s == 0) {
      if (std::hypot(start.x - spawn.position.x, start.z - spawn.position.z) > kJoinTolerance ||
          YawGap(start.yaw, spawn.yaw) > kJoinYawTolerance) {
        return r.Fail(at + ".poses[0]", "must be the spawn pose (the car starts the path where it appears)");
      }
    } else {
      const GroundPose& end = path.segments[s - 1].poses.back();
      if (std::hypot(start.x - end.x, start.z - end.z) > kJoinTolerance ||
          YawGap(start.yaw, end.yaw) > kJoinYawTolerance) {
        return r.Fail(at + ".poses[0]",
                      "must repeat the last pose of the segment before (gears change standing still)");
      }
    }
  }
  return true;
}

/// The whole file, section by section.
LevelFileLoad Check(const Json& root, Reader& r) {
  LevelSettings level;
  auto refuse = [&] { return LevelFileLoad{std::nullopt, r.error()}; };
  if (!root.is_object()) {
    r.Fail("the file", "must hold one JSON object");
    return refuse();
  }
  if (!r.KnownKeys(root, "", {"format", "name", "ground", "spawn", "spot", "barriers", "path"})) return refuse();

  const Json* format = r.Member(root, "", "format", true, "write \"format\": 1 at the top of the file");
  if (!format) return refuse();
  if (!format->is_number_integer() || format->get<long long>() != LevelFile::kFormat) {
    r.Fail("format", "must be 1 (this game reads level files of format 1)");
    return refuse();
  }
  if (const Json* name = r.Member(root, "", "name", false, "")) {
    if (!name->is_string()) {
      r.Fail("name", "must be a string");
      return refuse();
    }
    level.name = name->get<std::string>();
  }
  const Json* ground = r.Member(root, "", "ground", true, "a level needs its ground, {\"size\": [width, length]}");
  if (!ground || !ReadGround(r, *ground, level.ground)) return refuse();
  const Json* spawn = r.Member(root, "", "spawn", true,
                               "a level needs the car's spawn pose, {\"position\": [x, y, z], \"yaw\": degrees}");
  if (!spawn || !ReadSpawn(r, *spawn, level.spawn)) return refuse();
  const Json* spot = r.Member(root, "", "spot", true,
                              "a level needs its parking spot, {\"position\", \"yaw\", \"baySize\", \"triggerSize\"}");
  if (!spot || !ReadSpot(r, *spot, level.spot)) return refuse();

  if (const Json* barriers = r.Member(root, "", "barriers", false, "")) {
    if (!barriers->is_array()) {
      r.Fail("barriers", "must be a list");
      return refuse();
    }
    level.barriers.resize(barriers->size());
    for (std::size_t i = 0; i < barriers->size(); ++i) {
      if (!ReadBarrier(r, (*barriers)[i], Reader::Index("barriers", i), level.barriers[i])) return refuse();
    }
  }
  if (const Json* path = r.Member(root, "", "path", false, "")) {
    if (!ReadPath(r, *path, level.spawn, level.path)) return refuse();
  }
  return {std::move(level), {}};
}

// Writing.

/// A number with at most `decimals` decimals and no trailing zeros; never "-0".
std::string Num(float value, int decimals = 3) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  std::string out = text;
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

std::string List(std::initializer_list<float> values) {
  std::string out = "[";
  for (float value : values) out += (out.size() > 1 ? ", " : "") + Num(value);
  return out + "]";
}

std::string ColourText(const platform::Color& c) {
  return c.a == 1 ? List({c.r, c.g, c.b}) : List({c.r, c.g, c.b, c.a});
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string LevelFile::FileName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "level_%03d.json", index);
  return name;
}

LevelFileLoad LevelFile::Load(const std::filesystem::path& file) {
  const std::string label = file.generic_string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return {std::nullopt, "[Levels] " + label + ": cannot be opened; the level is missing from the data folder"};
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return {std::nullopt, "[Levels] " + label + ": cannot be read"};
  return Parse(text.str(), label);
}

LevelFileLoad LevelFile::Parse(std::string_view text, std::string_view fileLabel) {
  Reader r(fileLabel);
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& error) {
    // nlohmann says "[json.exception.parse_error.101] parse error at line 3, column 5: ...",
    // or "[json.exception.out_of_range.406] number overflow parsing '1e999'".
    std::string what = error.what();
    if (const std::size_t tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
    if (what.rfind("parse error ", 0) == 0) {
      what.erase(0, 12);
    } else {
      what = "(" + what + ")";
    }
    r.Fail("is not valid JSON", what);
    return {std::nullopt, r.error()};
  }

  try {
    return Check(root, r);
  } catch (const Json::exception& error) {
    // Every access above checks the type first; this is only so nothing can escape.
    r.Fail("could not be read", std::string("(") + error.what() + ")");
    return {std::nullopt, r.error()};
  }
}

std::string LevelFile::Write(const LevelSettings& level) {
  std::string out;
  out.reserve(16384);
  out += "{\n  \"format\": " + std::to_string(kFormat) + ",\n";
  out += "  \"name\": " + Quoted(level.name) + ",\n";
  const GroundSettings& g = level.ground;
  out += "  \"ground\": {\"center\": " + List({g.centerX, g.centerZ}) + ", \"size\": " + List({g.width, g.length}) +
         ", \"color\": " + ColourText(g.color) + ", \"lineColor\": " + ColourText(g.lineColor) + "},\n";
  const SpawnSettings& sp = level.spawn;
  out += "  \"spawn\": {\"position\": " + List({sp.position.x, sp.position.y, sp.position.z}) +
         ", \"yaw\": " + Num(sp.yaw, 2) + "},\n";

  const SpotSettings& s = level.spot;
  std::string lines;
  for (const auto& [name, bit] : kLineNames) {
    if (s.lines & bit) lines += (lines.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  }
  out += "  \"spot\": {\"position\": " + List({s.position.x, s.position.y, s.position.z}) +
         ", \"yaw\": " + Num(s.yaw, 2) + ", \"baySize\": " + List({s.bayWidth, s.bayLength}) + ", \"lines\": [" +
         lines + "],\n";
  out += "           \"triggerCenter\": " + List({s.triggerCenter.x, s.triggerCenter.y, s.triggerCenter.z}) +
         ", \"triggerSize\": " + List({s.triggerSize.x, s.triggerSize.y, s.triggerSize.z}) + "},\n";

  out += "  \"barriers\": [";
  for (std::size_t i = 0; i < level.barriers.size(); ++i) {
    const BarrierSettings& b = level.barriers[i];
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"kind\": \"" + std::string(KindName(b.kind)) +
           "\", \"position\": " + List({b.position.x, b.position.y, b.position.z}) + ", \"yaw\": " + Num(b.yaw, 2) +
           ", \"size\": " + List({b.size.x, b.size.y, b.size.z}) + ", \"color\": " + ColourText(b.color) + "}";
  }
  out += level.barriers.empty() ? "]" : "\n  ]";

  const LevelPath& p = level.path;
  if (p.segments.empty()) return out + "\n}\n";  // a level without a path leaves it out
  out += ",\n  \"path\": {\"clearance\": " + Num(p.clearance) + ", \"minTurnRadius\": " + Num(p.minTurnRadius) +
         ", \"rearAxleOffset\": " + Num(p.rearAxleOffset) + ", \"carSize\": " + List({p.carWidth, p.carLength}) +
         ",\n           \"segments\": [";
  for (std::size_t i = 0; i < p.segments.size(); ++i) {
    const PathSegment& segment = p.segments[i];
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"gear\": \"" + std::string(GearName(segment.gear)) + "\", \"poses\": [";
    for (std::size_t k = 0; k < segment.poses.size(); ++k) {
      const GroundPose& pose = segment.poses[k];
      out += k == 0 ? "\n" : ",\n";
      out += "      [" + Num(pose.x) + ", " + Num(pose.z) + ", " + Num(pose.yaw, 2) + "]";
    }
    out += "\n    ]}";
  }
  out += "\n  ]}\n}\n";
  return out;
}
