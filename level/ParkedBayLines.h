#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/LevelSettings.h"
#include "platform/Mesh.h"

/// The painted bays the parked cars stand in, merged into one mesh per level.
///
/// A parked car beside the target bay and turned the same way (either way round) stands in
/// the target's row: its bay is the target's size, on the row's grid of bay widths, so the
/// lines line up with the target's and neighbouring bays share a side line. A car anywhere
/// else gets a bay of its own round it. The target bay keeps its own lines (and its glow);
/// the lines here never draw over them.
class ParkedBayLines {
 public:
  /// One bay: its middle on the ground, its yaw (from the opening to the back), its size
  /// between the lines and which of its sides are painted (the `BayLines` flags).
  struct Bay {
    float x = 0, z = 0;           ///< (m)
    float yaw = 0;                ///< (degrees)
    float width = 0, length = 0;  ///< (m)
    std::uint8_t lines = BayLines::kOpenFront;
  };

  /// The bays of the level's parked cars, one per car, in the order of the barriers.
  static std::vector<Bay> Bays(const LevelSettings& level);
  /// Their lines as thin flat strips just above the ground, in the level's frame and in
  /// white (the renderer takes the level's line colour); null when the level has no parked
  /// cars.
  static std::shared_ptr<const platform::Mesh> Build(const LevelSettings& level);
  /// The lines' top, level with the target bay's painted lines (m).
  static float LineHeight();
};
