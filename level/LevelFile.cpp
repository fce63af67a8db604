/*
 * Converts level settings to and from their JSON text. Loading reads the file, parses it and walks
 * the sections in order, with one `DataReader` carrying the failure state through the helpers;
 * settings are handed out only if nothing failed. Sections are filled straight into a default
 * `LevelSettings`, so optional fields that are left out keep their defaults. Writing builds the
 * text by hand with a fixed layout and rounded numbers, and does no checking of its own. The
 * line-name table serves both directions, while the kind and gear names are spelled out once for
 * each and must be kept in step.
 */
#include "level/LevelFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/data/DataReader.h"
#include "platform/data/TextFile.h"

namespace {

using Json = nlohmann::json;

// These two tolerances decide whether two poses count as the same place, both for the spawn
// against the first pose and for the join between two segments. They leave room for the rounding
// done by `Write`.
constexpr float kJoinTolerance = 0.05f;    // a gear change happens standing still (m)
constexpr float kJoinYawTolerance = 1.0f;  // (degrees)

const char* GearName(PathGear gear) { return gear == PathGear::Forward ? "forward" : "reverse"; }

// The names must match the list given to `Choice` in `ReadBarrier`, or a written level could not
// be read back.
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

// Used for reading and for writing, in this order. Each entry needs a non-zero bit, since the
// reader takes 0 to mean that no name matched.
constexpr std::array<std::pair<const char*, std::uint8_t>, 4> kLineNames{
    {{"left", BayLines::kLeft}, {"right", BayLines::kRight}, {"back", BayLines::kBack}, {"front", BayLines::kFront}}};

using platform::AboveUpTo;
using platform::Between;
using platform::DataKey;
using platform::DataReader;

/// Any place on the course: a level is a car park, not a country.
constexpr platform::NumberLimits kPlace = Between(-5000, 5000, "m");
/// Any heading; a turn and a bit either way.
constexpr platform::NumberLimits kHeading = Between(-360, 360, "degrees");

// The smaller angle between two headings, from 0 to 180, whatever turn they are written in. For
// 359 and 1 the difference is 358, which is over 180, so the gap is 360 - 358 = 2. For -180 and
// 180 the remainder is 0, so they count as equal.
float YawGap(float a, float b) {
  float delta = std::fmod(std::fabs(a - b), 360.0f);
  return delta > 180.0f ? 360.0f - delta : delta;
}

void ReadGround(DataReader& r, const Json& level, GroundSettings& ground) {
  const Json* value = r.Section(level, "", {"ground", true, "a level needs its ground, {\"size\": [width, length]}"});
  if (!value) return;
  const std::string at = "ground";
  r.KnownKeys(*value, at, {"center", "size", "color", "lineColor"});
  // Read into a temporary pair, so width and length are replaced together or not at all.
  float size[2];
  if (r.Numbers(*value, at, {"size", true, "the ground needs [width, length] (m)"}, size, {{AboveUpTo(0, 10000, "m")}},
                "width, length in m")) {
    ground.width = size[0];
    ground.length = size[1];
  }
  float xz[2];
  // The default centre stays unless both numbers were read.
  if (r.Numbers(*value, at, DataKey::Optional("center"), xz, {{kPlace}}, "x, z in m")) {
    ground.centerX = xz[0];
    ground.centerZ = xz[1];
  }
  r.Colour(*value, at, DataKey::Optional("color"), ground.color);
  r.Colour(*value, at, DataKey::Optional("lineColor"), ground.lineColor);
}

void ReadSpawn(DataReader& r, const Json& level, SpawnSettings& spawn) {
  const Json* value = r.Section(
      level, "", {"spawn", true, "a level needs the car's spawn pose, {\"position\": [x, y, z], \"yaw\": degrees}"});
  if (!value) return;
  const std::string at = "spawn";
  r.KnownKeys(*value, at, {"position", "yaw"});
  r.Vector(*value, at, {"position", true, "the spawn point needs [x, y, z] (m)"}, spawn.position, kPlace,
           "x, y, z in m");
  r.Number(*value, at, {"yaw", true, "the spawn point needs the car's heading (degrees)"}, spawn.yaw, kHeading);
}

void ReadSpot(DataReader& r, const Json& level, SpotSettings& spot) {
  const Json* value = r.Section(
      level, "",
      {"spot", true, "a level needs its parking spot, {\"position\", \"yaw\", \"baySize\", \"triggerSize\"}"});
  if (!value) return;
  const std::string at = "spot";
  r.KnownKeys(*value, at, {"position", "yaw", "baySize", "lines", "triggerCenter", "triggerSize"});
  r.Vector(*value, at, {"position", true, "the spot needs the middle of its bay, [x, y, z] (m)"}, spot.position, kPlace,
           "x, y, z in m");
  r.Number(*value, at, {"yaw", true, "the spot needs the bay's heading (degrees)"}, spot.yaw, kHeading);
  float bay[2];
  if (r.Numbers(*value, at, {"baySize", true, "the spot needs [width, length] of its bay (m)"}, bay,
                {{AboveUpTo(0, 100, "m")}}, "width, length in m")) {
    spot.bayWidth = bay[0];
    spot.bayLength = bay[1];
  }
  r.Vector(*value, at, {"triggerSize", true, "the spot needs the size of its trigger box (m)"}, spot.triggerSize,
           AboveUpTo(0, 100, "m"), "width, height, length in m");
  // Unless the file says otherwise, the trigger box stands on the bay's base: its centre is half
  // its height up, so a box 2 m high gets y = 1. This has to follow the reading of the size and
  // come before the optional centre that may replace it.
  spot.triggerCenter = {0, spot.triggerSize.y * 0.5f, 0};
  r.Vector(*value, at, DataKey::Optional("triggerCenter"), spot.triggerCenter, kPlace,
           "x, y, z in m, in the bay's frame");
  if (const Json* lines = r.List(*value, at, DataKey::Optional("lines"))) {
    // A given list replaces the default lines rather than adding to them, so it starts from none.
    // Without a list the defaults stay.
    spot.lines = 0;
    for (const Json& line : *lines) {
      std::uint8_t bit = 0;
      if (line.is_string()) {
        for (const auto& [name, value] : kLineNames) {
          if (line.get_ref<const std::string&>() == name) bit = value;
        }
      }
      // An entry that isn't a string and a string that isn't a known name both arrive here with no
      // bit set. Naming a line twice does no harm, since the bits are combined with OR.
      if (bit == 0) return r.Fail("spot.lines", "must be a list of \"left\", \"right\", \"back\" and \"front\"");
      spot.lines |= bit;
    }
  }
}

void ReadBarrier(DataReader& r, const Json& value, const std::string& at, BarrierSettings& barrier) {
  if (!r.IsObject(value, at)) return;
  r.KnownKeys(value, at, {"kind", "position", "yaw", "size", "color"});
  int kind = 0;
  // The kind is read first because the default colour depends on it; without a valid kind the rest
  // of the barrier is not read.
  if (!r.Choice(value, at, {"kind", true, "say what it is: \"cone\", \"wall\", \"kerb\" or \"parkedCar\""},
                {"cone", "wall", "kerb", "parkedCar"}, kind)) {
    return;
  }
  // `Choice` gives the position in the list above, so that list must stay in the order of the
  // `BarrierKind` values. Reordering either one would silently turn cones into walls.
  barrier.kind = static_cast<BarrierKind>(kind);
  r.Vector(value, at, {"position", true, "a barrier needs the middle of its base, [x, y, z] (m)"}, barrier.position,
           kPlace, "x, y, z in m");
  barrier.yaw = 0;
  r.Number(value, at, DataKey::Optional("yaw"), barrier.yaw, kHeading);
  r.Vector(value, at, {"size", true, "a barrier needs [width, height, length] (m)"}, barrier.size,
           AboveUpTo(0, 1000, "m"), "width, height, length in m");
  // The kind's own colour goes in first, and a colour in the file then overwrites it.
  barrier.color = DefaultColor(barrier.kind);
  r.Colour(value, at, DataKey::Optional("color"), barrier.color);
}

/// One segment's poses; each at most LevelPath::kMaxPoseSpacing from the one before.
void ReadPoses(DataReader& r, const Json& item, const std::string& at, PathSegment& segment) {
  // The 2 is the smallest number of poses accepted, since a segment needs a start and an end.
  // `ReadPath` relies on it when it takes the first and last pose.
  const Json* poses = r.List(item, at, {"poses", true, "a segment needs its poses, [[x, z, yaw], ...]"}, 2);
  if (!poses) return;
  static constexpr platform::NumberLimits kPose[] = {kPlace, kPlace, kHeading};
  segment.poses.resize(poses->size());
  for (std::size_t p = 0; p < poses->size(); ++p) {
    const std::string poseAt = DataReader::Item(DataReader::Path(at, "poses"), p);
    float numbers[3];
    // Stops at the first bad pose, leaving the rest at their defaults; the caller must check for
    // failure before using them.
    if (!r.NumbersAt((*poses)[p], poseAt, numbers, kPose, "x, z in m, yaw in degrees")) return;
    segment.poses[p] = {numbers[0], numbers[1], numbers[2]};
    if (p == 0) continue;
    const GroundPose& before = segment.poses[p - 1];
    // Straight distance on the ground, ignoring yaw: from (0, 0) to (3, 4) is 5 m. The first pose
    // has nothing before it and is skipped above.
    const float gap = std::hypot(numbers[0] - before.x, numbers[1] - before.z);
    if (gap > LevelPath::kMaxPoseSpacing) {
      char problem[160];
      std::snprintf(problem, sizeof problem, "is %.2f m from the pose before it; poses must be at most %.0f m apart",
                    gap, LevelPath::kMaxPoseSpacing);
      return r.Fail(poseAt, problem);
    }
  }
}

// Needs `spawn` to be filled in already, because the first pose is checked against it. A level
// with no path is valid and keeps an empty segment list.
void ReadPath(DataReader& r, const Json& level, const SpawnSettings& spawn, LevelPath& path) {
  const Json* value = r.Section(level, "", DataKey::Optional("path"));
  if (!value) return;
  const std::string at = "path";
  r.KnownKeys(*value, at, {"clearance", "minTurnRadius", "rearAxleOffset", "carSize", "segments"});
  r.Number(*value, at, DataKey::Optional("clearance"), path.clearance, Between(0, 10, "m"));
  r.Number(*value, at, DataKey::Optional("minTurnRadius"), path.minTurnRadius, Between(1, 100, "m"));
  r.Number(*value, at, DataKey::Optional("rearAxleOffset"), path.rearAxleOffset, Between(0, 10, "m"));
  float size[2];
  if (r.Numbers(*value, at, DataKey::Optional("carSize"), size, {{AboveUpTo(0, 20, "m")}}, "width, length in m")) {
    path.carWidth = size[0];
    path.carLength = size[1];
  }
  const Json* segments = r.List(*value, at, {"segments", true, "a path needs its list of segments"}, 1);
  if (!segments) return;
  path.segments.resize(segments->size());
  // The loop also ends if an earlier section has failed, since comparing poses with a half-read
  // spawn would give a misleading error.
  for (std::size_t s = 0; s < segments->size() && !r.failed(); ++s) {
    const std::string segmentAt = DataReader::Item("path.segments", s);
    const Json& item = (*segments)[s];
    if (!r.IsObject(item, segmentAt)) return;
    r.KnownKeys(item, segmentAt, {"gear", "poses"});
    PathSegment& segment = path.segments[s];
    int gear = 0;
    if (r.Choice(item, segmentAt, {"gear", true, "say \"forward\" or \"reverse\""}, {"forward", "reverse"}, gear)) {
      segment.gear = gear == 0 ? PathGear::Forward : PathGear::Reverse;
    }
    ReadPoses(r, item, segmentAt, segment);
    // Has to come before `front()`: when the pose list was refused the vector may be empty, and
    // taking its first element would be undefined.
    if (r.failed()) return;
    const GroundPose& start = segment.poses.front();
    if (s == 0) {
      // Position and heading must both agree. With a spawn yaw of 0, a first pose at 359.5 is
      // accepted, as the gap is 0.5 degrees; one at 358 is refused.
      if (std::hypot(start.x - spawn.position.x, start.z - spawn.position.z) > kJoinTolerance ||
          YawGap(start.yaw, spawn.yaw) > kJoinYawTolerance) {
        return r.Fail(segmentAt + ".poses[0]", "must be the spawn pose (the car starts the path where it appears)");
      }
    } else {
      // The segment before has been read in full by now, otherwise the loop would have ended, so
      // its last pose exists. A jump here would mean the car moves between two gears without
      // driving.
      const GroundPose& end = path.segments[s - 1].poses.back();
      if (std::hypot(start.x - end.x, start.z - end.z) > kJoinTolerance ||
          YawGap(start.yaw, end.yaw) > kJoinYawTolerance) {
        return r.Fail(segmentAt + ".poses[0]",
                      "must repeat the last pose of the segment before (gears change standing still)");
      }
    }
  }
}

/// The whole file, section by section; `level` is whole only when `r` has not failed.
void Check(DataReader& r, const Json& root, LevelSettings& level) {
  if (!root.is_object()) return r.Fail("the file", "must hold one JSON object");
  r.KnownKeys(root, "", {"format", "name", "ground", "spawn", "spot", "barriers", "path"});
  const Json* format = r.Member(root, "", {"format", true, "write \"format\": 1 at the top of the file"}, "");
  if (!format) return;
  // The type is tested before `get`, which would throw on text or a list. A format written as 1.0
  // is refused too, because the parser stores it as a floating-point number.
  if (!format->is_number_integer() || format->get<long long>() != LevelFile::kFormat) {
    return r.Fail("format", "must be 1 (this game reads level files of format 1)");
  }
  r.Text(root, "", DataKey::Optional("name"), level.name, LevelFile::kLongestName);
  // The sections are read without stopping between them, as the caller looks at the failure state
  // once at the end. The order still matters for the path, which needs the spawn pose.
  ReadGround(r, root, level.ground);
  ReadSpawn(r, root, level.spawn);
  ReadSpot(r, root, level.spot);
  if (const Json* barriers = r.List(root, "", DataKey::Optional("barriers"))) {
    // Sized first so that each barrier is read in place, at the same index as in the file and in
    // its error messages.
    level.barriers.resize(barriers->size());
    for (std::size_t i = 0; i < barriers->size(); ++i) {
      ReadBarrier(r, (*barriers)[i], DataReader::Item("barriers", i), level.barriers[i]);
    }
  }
  ReadPath(r, root, level.spawn, level.path);
}

// Writing.

/// A number with at most `decimals` decimals and no trailing zeros; never "-0".
std::string Num(float value, int decimals = 3) {
  // Room for the longest float: a sign, 39 digits, the point, three decimals and the closing zero
  // make 45 characters. Asking for many more decimals would need a bigger buffer.
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  std::string out = text;
  // Zeros are stripped only after a decimal point; otherwise 100 written with no decimals would
  // shrink to 1. So 2.500 becomes 2.5, and 3.000 becomes "3." and then 3. A tiny negative such as
  // -0.0001 rounds to -0.000, shrinks to -0 and is turned into 0 below.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

std::string List(std::initializer_list<float> values) {
  std::string out = "[";
  // Once `out` holds more than the opening bracket a value has been written, so a comma is due.
  for (float value : values) out += (out.size() > 1 ? ", " : "") + Num(value);
  return out + "]";
}

std::string ColourText(const platform::Color& c) {
  // Alpha is written only when it differs from 1, which keeps opaque colours to three numbers.
  return c.a == 1 ? List({c.r, c.g, c.b}) : List({c.r, c.g, c.b, c.a});
}

}  // namespace

std::string LevelFile::FileName(int index) {
  char name[32];
  // Pads to at least three digits: 7 gives level_007.json and 1000 gives level_1000.json.
  std::snprintf(name, sizeof name, "level_%03d.json", index);
  return name;
}

LevelFileLoad LevelFile::Load(const std::filesystem::path& file) {
  const std::string label = file.generic_string();
  const platform::TextFile read = platform::TextFile::Read(file);
  // A file that can't be opened gets extra words saying that the level is missing; other read
  // failures are reported as they are.
  if (read.failure == platform::TextFile::Failure::CannotOpen) {
    return {std::nullopt, "[Levels] " + label + ": " + read.Words() + "; the level is missing from the data folder"};
  }
  if (!read.ok()) return {std::nullopt, "[Levels] " + label + ": " + read.Words()};
  return Parse(read.text, label);
}

// Works on text alone, so levels can be checked without a file; `fileLabel` serves only to name
// the source in errors. Text that isn't JSON ends early with the parser's error, and a failed
// check drops the partly filled level, so a caller gets either a whole level or a message.
LevelFileLoad LevelFile::Parse(std::string_view text, std::string_view fileLabel) {
  DataReader r("[Levels]", fileLabel);
  const std::optional<Json> root = r.Parse(text);
  if (!root) return {std::nullopt, r.error()};
  LevelSettings level;
  Check(r, *root, level);
  if (r.failed()) return {std::nullopt, r.error()};
  return {std::move(level), {}};
}

// Lengths are rounded to three decimals (1 mm) and headings to two. A pose repeated at a gear
// change rounds the same way both times, so the joins still match when the file is read back.
std::string LevelFile::Write(const LevelSettings& level) {
  std::string out;
  out.reserve(16384);
  out += "{\n  \"format\": " + std::to_string(kFormat) + ",\n";
  // The JSON library quotes and escapes the name. With `replace`, bytes that aren't valid UTF-8
  // become a replacement character instead of making `dump` throw.
  out += "  \"name\": " + Json(level.name).dump(-1, ' ', false, Json::error_handler_t::replace) + ",\n";
  const GroundSettings& g = level.ground;
  out += "  \"ground\": {\"center\": " + List({g.centerX, g.centerZ}) + ", \"size\": " + List({g.width, g.length}) +
         ", \"color\": " + ColourText(g.color) + ", \"lineColor\": " + ColourText(g.lineColor) + "},\n";
  const SpawnSettings& sp = level.spawn;
  out += "  \"spawn\": {\"position\": " + List({sp.position.x, sp.position.y, sp.position.z}) +
         ", \"yaw\": " + Num(sp.yaw, 2) + "},\n";

  const SpotSettings& s = level.spot;
  std::string lines;
  for (const auto& [name, bit] : kLineNames) {
    // Lines come out in table order: with the left and back bits set this gives "left", "back".
    // With no bits set the list is written empty, which keeps a bay without lines from getting the
    // default ones.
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
    // The separator goes before each item, not after it, because JSON allows no comma after the
    // last one. The segments and poses below do the same.
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"kind\": \"" + std::string(KindName(b.kind)) +
           "\", \"position\": " + List({b.position.x, b.position.y, b.position.z}) + ", \"yaw\": " + Num(b.yaw, 2) +
           ", \"size\": " + List({b.size.x, b.size.y, b.size.z}) + ", \"color\": " + ColourText(b.color) + "}";
  }
  // An empty list closes on the same line as it opened, giving [].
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
  // Closes the segment list, then the path, then the whole object that the first line opened.
  out += "\n  ]}\n}\n";
  return out;
}
