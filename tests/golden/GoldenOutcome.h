#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// What a replay ends with: the result line, the car's pose and every saved key, as printed
/// by `parking --headless --replay FILE --dump-store`. A session from the boot scene prints
/// no pose: its result line ({"session":true,...}) and its keys.
struct GoldenOutcome {
  bool hasPose = true;
  nlohmann::ordered_json result;
  double position[3] = {0, 0, 0};
  double rotation[4] = {0, 0, 0, 1};  ///< x, y, z, w
  nlohmann::ordered_json store;

  /// The lines of a replay's output (three for a level, two for a session), or why they cannot be read.
  static GoldenOutcome FromReplayOutput(const std::string& text, std::string& error);
  /// An expected-outcome file's contents, or why they cannot be read.
  static GoldenOutcome FromExpected(const nlohmann::ordered_json& expected, std::string& error);

  /// The expected-outcome file for this outcome (pose in plain decimals, tolerances included).
  nlohmann::ordered_json ToExpected() const;
};

/// How far a replayed car may end from its recorded pose before the outcome counts as changed.
struct PoseTolerance {
  double metres = 0.01;
  double degrees = 0.5;
};

/// One readable line per difference between what was expected and what the replay gave; empty
/// when they match.
std::vector<std::string> GoldenDifferences(const GoldenOutcome& expected, const GoldenOutcome& actual,
                                           const PoseTolerance& tolerance);
