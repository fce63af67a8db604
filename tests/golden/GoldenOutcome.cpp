/*
 * Turns the end of a replay into a GoldenOutcome and compares two of them. An outcome is built
 * either from the lines a replay printed or from a saved expected JSON; both paths share ReadPose
 * for the car and IsSessionResult to tell a session, which has no pose, from a level.
 * GoldenDifferences then compares results exactly, poses within a tolerance and stores key by key.
 * The readers set error on failure and never clear it, so pass in an empty string and check it
 * before using the outcome, which may be partly filled.
 */
#include "GoldenOutcome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

/// The pose line prints floats as C hex floats ("0x1.8p+1") so nothing is lost on the way.
bool ReadNumber(const nlohmann::ordered_json& value, double& out) {
  // Plain JSON numbers are taken too, because ToExpected writes the pose as decimals while a
  // replay prints strings.
  if (value.is_number()) {
    out = value.get<double>();
    return true;
  }
  if (!value.is_string()) return false;
  const std::string text = value.get<std::string>();
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The whole string must be consumed: "0x1.8p+1" gives 3, while "oops" stops strtod at its first
  // character and is refused. strtod also accepts "inf" and "nan", which isfinite turns away.
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// Checks the shape before reading, so the loops cannot index past an array. A bad number halfway
// leaves the earlier components already written to outcome.
bool ReadPose(const nlohmann::ordered_json& pose, GoldenOutcome& outcome) {
  if (!pose.is_object() || !pose.contains("position") || !pose.contains("rotation")) return false;
  const nlohmann::ordered_json& position = pose["position"];
  const nlohmann::ordered_json& rotation = pose["rotation"];
  if (!position.is_array() || position.size() != 3 || !rotation.is_array() || rotation.size() != 4) return false;
  for (int i = 0; i < 3; ++i) {
    if (!ReadNumber(position[i], outcome.position[i])) return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!ReadNumber(rotation[i], outcome.rotation[i])) return false;
  }
  return true;
}

/// The angle in degrees between two orientations (q and -q are the same one).
double AngleBetween(const double (&a)[4], const double (&b)[4]) {
  const double lengths = std::sqrt((a[0] * a[0] + a[1] * a[1] + a[2] * a[2] + a[3] * a[3]) *
                                   (b[0] * b[0] + b[1] * b[1] + b[2] * b[2] + b[3] * b[3]));
  // A zero quaternion has no direction and would divide by zero below; 180 is the largest angle
  // this can return.
  if (lengths == 0) return 180;
  // The absolute value makes q and -q agree, and dividing by both lengths means the inputs need
  // not be normalised.
  const double dot = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]) / lengths;
  // Rounding can push the dot product of equal rotations just above 1, where acos has no result,
  // hence the min. acos gives half the turn: a dot of 0.7071 is 45 degrees, so the rotations are
  // 90 degrees apart.
  return 2 * std::acos(std::min(1.0, dot)) * 180 / kPi;
}

std::string Fixed(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

/// Saved floats are printed through a double; a float's own rounding is not a change.
bool SameValue(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  // One float side is enough to compare by tolerance, so an integer 1 matches 1.0. The margin is
  // 1e-6 up to a size of 1 and grows with a: 0.2 against 0.20000000298 differs by about 3e-9 and
  // passes.
  if (a.is_number_float() || b.is_number_float()) {
    if (!a.is_number() || !b.is_number()) return false;
    const double x = a.get<double>();
    const double y = b.get<double>();
    return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
  }
  return a == b;
}

bool IsSessionResult(const nlohmann::ordered_json& line) {
  return line.is_object() && line.contains("session") && line["session"] == true;
}

void AddPoseDifferences(const GoldenOutcome& expected, const GoldenOutcome& actual, const PoseTolerance& tolerance,
                        std::vector<std::string>& differences) {
  const double dx = actual.position[0] - expected.position[0];
  const double dy = actual.position[1] - expected.position[1];
  const double dz = actual.position[2] - expected.position[2];
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Written as a negated <= so that a NaN distance, for which every comparison is false, is
  // reported and does not slip through.
  if (!(distance <= tolerance.metres)) {
    differences.push_back("car position: expected (" + Fixed(expected.position[0], 4) + ", " +
                          Fixed(expected.position[1], 4) + ", " + Fixed(expected.position[2], 4) + "), replayed (" +
                          Fixed(actual.position[0], 4) + ", " + Fixed(actual.position[1], 4) + ", " +
                          Fixed(actual.position[2], 4) + "): " + Fixed(distance * 100, 2) + " cm off, over " +
                          Fixed(tolerance.metres * 100, 2) + " cm");
  }
  const double angle = AngleBetween(expected.rotation, actual.rotation);
  if (!(angle <= tolerance.degrees)) {
    differences.push_back("car rotation: " + Fixed(angle, 3) + " degrees off, over " + Fixed(tolerance.degrees, 3));
  }
}

}  // namespace

GoldenOutcome GoldenOutcome::FromReplayOutput(const std::string& text, std::string& error) {
  GoldenOutcome outcome;
  std::istringstream lines(text);
  std::string line;
  int index = 0;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // turns into an error.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line, nullptr, false);
    if (parsed.is_discarded()) {
      error = "replay output line " + std::to_string(index + 1) + " is not JSON: " + line;
      return outcome;
    }
    // The first non-blank line settles the kind. This must run before the pose check, or a
    // session's result line would be refused as a bad pose.
    if (index == 0 && IsSessionResult(parsed)) outcome.hasPose = false;
    if (index == 0 && outcome.hasPose && !ReadPose(parsed, outcome)) {
      error = "replay output line 1 is not a car pose: " + line;
      return outcome;
    }
    // A session's lines are the result and the store; a level's start with the pose.
    const int field = outcome.hasPose ? index : index + 1;
    if (field == 1) outcome.result = parsed;
    if (field == 2) outcome.store = parsed;
    // Counts non-blank lines, including surplus ones that are stored nowhere, so the checks after
    // the loop catch too many lines as well as too few. Empty output ends here with 0 and the
    // default hasPose, and so gets the level message.
    ++index;
  }
  if (outcome.hasPose && index != 3) {
    error = "the replay printed " + std::to_string(index) + " lines, not the pose, result and store";
  } else if (!outcome.hasPose && index != 2) {
    error = "the session replay printed " + std::to_string(index) + " lines, not the result and store";
  }
  return outcome;
}

GoldenOutcome GoldenOutcome::FromExpected(const nlohmann::ordered_json& expected, std::string& error) {
  GoldenOutcome outcome;
  outcome.hasPose = !(expected.is_object() && expected.contains("result") && IsSessionResult(expected["result"]));
  // A session without a store falls through to the check below, which reports it as an error.
  if (!outcome.hasPose && expected.contains("store")) {
    outcome.result = expected["result"];
    outcome.store = expected["store"];
    return outcome;
  }
  if (!expected.is_object() || !expected.contains("result") || !expected.contains("pose") ||
      !expected.contains("store") || !ReadPose(expected["pose"], outcome)) {
    error = "the expected outcome needs \"result\", \"pose\" (position, rotation) and \"store\"";
    return outcome;
  }
  outcome.result = expected["result"];
  outcome.store = expected["store"];
  return outcome;
}

nlohmann::ordered_json GoldenOutcome::ToExpected() const {
  nlohmann::ordered_json expected;
  expected["result"] = result;
  if (hasPose) {
    // Each inner pair starts with a string, so the library builds an object here and not nested
    // arrays.
    expected["pose"] = {{"position", {position[0], position[1], position[2]}},
                        {"rotation", {rotation[0], rotation[1], rotation[2], rotation[3]}}};
  }
  expected["store"] = store;
  return expected;
}

std::vector<std::string> GoldenDifferences(const GoldenOutcome& expected, const GoldenOutcome& actual,
                                           const PoseTolerance& tolerance) {
  std::vector<std::string> differences;
  // Results must match exactly, floats included; ordered_json also compares the order of keys, so
  // the same fields in another order count as a change.
  if (expected.result != actual.result) {
    differences.push_back("result: expected " + expected.result.dump() + ", replayed " + actual.result.dump());
  }
  if (expected.hasPose && actual.hasPose) AddPoseDifferences(expected, actual, tolerance, differences);
  if (expected.hasPose != actual.hasPose) {
    differences.push_back(std::string("kind: expected a ") + (expected.hasPose ? "level" : "session") +
                          " replay, replayed a " + (actual.hasPose ? "level" : "session"));
  }
  // A store that is not an object is treated as having no keys, so comparing it with a filled one
  // lists the keys as missing or unexpected.
  const auto keyed = [](const nlohmann::ordered_json& store) {
    return store.is_object() ? store : nlohmann::ordered_json::object();
  };
  const nlohmann::ordered_json expectedStore = keyed(expected.store);
  const nlohmann::ordered_json actualStore = keyed(actual.store);
  for (const auto& [key, value] : expectedStore.items()) {
    // Must come before the lookup: operator[] on a const JSON object requires the key to exist.
    if (!actualStore.contains(key)) {
      differences.push_back("saved key \"" + key + "\": expected " + value.dump() + ", missing after the replay");
    } else if (!SameValue(value, actualStore[key])) {
      differences.push_back("saved key \"" + key + "\": expected " + value.dump() + ", replayed " +
                            actualStore[key].dump());
    }
  }
  // The first loop walks the expected keys and cannot see extra ones; this second pass reports
  // those.
  for (const auto& [key, value] : actualStore.items()) {
    if (!expectedStore.contains(key)) {
      differences.push_back("saved key \"" + key + "\": not expected, replayed " + value.dump());
    }
  }
  return differences;
}
