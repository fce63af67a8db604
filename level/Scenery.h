#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Mesh.h"

/// The surroundings of one level, in the level's frame: a handful of merged meshes (one per
/// kind) and, for checks, the ground each standing thing covers.
struct Scenery {
  /// One merged mesh and the name of the object that draws it.
  struct Part {
    std::string name;
    std::shared_ptr<const platform::Mesh> mesh;
  };
  /// The square on the ground round a tree, a building or a lamp post (m).
  struct Footprint {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

    bool Overlaps(const Footprint& o) const { return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ; }
  };

  std::vector<Part> parts;
  std::vector<Footprint> footprints;
};
