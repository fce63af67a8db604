#pragma once

// One level per file, data/levels/level_NNN.json (NNN = the level index, from 000), written
// by tools/level_generator. Lengths in metres, angles in degrees (yaw 0 faces +z, 90 faces
// +x), colours [r, g, b] or [r, g, b, a] from 0 to 1. Keys starting with "_" are notes and
// are skipped; any other unknown key is refused, so a misspelt value cannot go unnoticed.
// Every number has a physical range, checked by the reader beside the field: places
// within 5 km, headings within a turn either way, sizes above 0.
//
// {
//   "format": 1,
//   "name": "Backing up",                             optional, at most 40 characters
//   "ground": {"center": [x, z], "size": [width, length],
//              "color": [...], "lineColor": [...]},     center and colours optional
//   "spawn": {"position": [x, y, z], "yaw": deg},      the car's origin, on the ground
//   "spot": {"position": [x, y, z], "yaw": deg,        middle of the bay; yaw from the opening to the back
//            "baySize": [width, length],               between the painted lines
//            "lines": ["left", "right", "back"],       optional; painted sides (also "front")
//            "triggerCenter": [x, y, z],               in the bay's frame; optional: mid-bay, on the ground
//            "triggerSize": [width, height, length]},  the box that ends the level, deep in the bay
//   "barriers": [{"kind": "cone" | "wall" | "kerb" | "parkedCar",
//                 "position": [x, y, z],                middle of its base
//                 "yaw": deg,                           optional, default 0
//                 "size": [width, height, length],
//                 "color": [...]}],                     optional, the kind's own colour
//   "path": {"clearance": m,                           promised gap to every barrier
//            "minTurnRadius": m,                       tightest arc of the rear axle
//            "rearAxleOffset": m,                      the arcs are for a rear axle this far behind the middle
//            "carSize": [width, length],               the car the clearance holds for
//            "segments": [{"gear": "forward" | "reverse",
//                          "poses": [[x, z, yaw], ...]}]}   the car's middle, at most 1 m apart;
// }                                                    optional as a whole; each segment starts where
//                                                      the one before ended, the first at the spawn pose

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "level/LevelSettings.h"

/// The outcome of reading one level file: the level, or the one error line that says why not.
struct [[nodiscard]] LevelFileLoad {
  std::optional<LevelSettings> level;  ///< empty when the file was refused
  std::string error;                   ///< "[Levels] <file>: <field> ..."; empty when the file was good

  bool ok() const { return level.has_value(); }
};

/// Reads, checks and writes level files (the format above).
///
/// A file is taken whole or not at all: the first problem found becomes one error line that
/// names the file and the field. Nothing here throws and nothing here logs; the catalogue
/// logs, the generator prints.
class LevelFile {
 public:
  static constexpr int kFormat = 1;
  /// A level's name fits the banner that shows it at the start.
  static constexpr std::size_t kLongestName = 40;

  /// "level_012.json" for index 12.
  static std::string FileName(int index);

  /// Reads and checks a level file.
  [[nodiscard]] static LevelFileLoad Load(const std::filesystem::path& file);
  /// Checks level data already in memory; `fileLabel` names it in the error line.
  [[nodiscard]] static LevelFileLoad Parse(std::string_view text, std::string_view fileLabel);

  /// The file text for a level: fixed key order and number format, so the same level always
  /// gives the same bytes (the generator's output is compared byte for byte).
  static std::string Write(const LevelSettings& level);
};
