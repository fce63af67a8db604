#pragma once

#include <vector>

#include "PathBuilder.h"
#include "level/LevelSettings.h"

/// Poses along a sampled path by distance travelled.
class PathWalker {
 public:
  explicit PathWalker(const PathBuilder& builder);
  GroundPose At(double distance) const;

 private:
  std::vector<GroundPose> poses_;
  std::vector<double> distance_;
};
