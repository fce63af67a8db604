#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelPrefabs.h"
#include "level/LevelFile.h"
#include "level/LevelMeshes.h"
#include "level/LevelSettings.h"

/// A level the catalogue could not load.
struct LevelLoadFailure {
  int index = 0;
  std::string error;  ///< the logged "[Levels] ..." line
};

/// The level catalogue: every level file read, checked (data/levels/level_NNN.json, the
/// format is in level/LevelFile.h) and turned into the template the play scene copies.
/// A template works out its meshes and pieces the first time it is copied, not when the
/// catalogue loads: a session plays a few of the 150 levels, and building them all cost
/// megabytes at start. Built templates stay for the catalogue's life, sharing one mesh per
/// barrier kind and size across levels.
///
/// A bad or missing file never stops the game: it is logged as one "[Levels]" error line
/// naming the file and the field, its slot in `prefabs().Levels` stays empty (null) and
/// `failures()` lists it, so the level controller can play the first level that loaded
/// instead. The number of levels stays the same either way, since progress counts levels
/// by index.
class LevelCatalogue {
 public:
  /// How many levels the game ships.
  static constexpr int kShippedLevelCount = 150;

  /// Reads level_000.json ... of `count` levels from `folder`. Never throws.
  [[nodiscard]] static LevelCatalogue Load(const std::filesystem::path& folder, int count = kShippedLevelCount);
  /// The shipped levels: the "levels" folder in the game's data folder.
  [[nodiscard]] static LevelCatalogue LoadShipped();
  /// Reads and checks one level file; a refused file is logged as one error line.
  [[nodiscard]] static LevelFileLoad LoadLevel(const std::filesystem::path& file);

  /// Level templates in play order; a level that failed to load is a null entry.
  const core::LevelPrefabs& prefabs() const { return prefabs_; }
  /// The name of a level whose file gives none: "Level 3" for index 2.
  static std::string DefaultName(int index);

  /// The checked settings of a level (its reference path for the autopilot), or null when
  /// the index is out of range or the level failed to load.
  const LevelSettings* settings(int index) const;
  int count() const { return static_cast<int>(settings_.size()); }
  bool IsLoaded(int index) const { return settings(index) != nullptr; }
  const std::vector<LevelLoadFailure>& failures() const { return failures_; }
  /// Distinct meshes shared by the levels built so far.
  std::size_t meshCount() const { return meshes_ ? meshes_->size() : 0; }

 private:
  std::vector<std::shared_ptr<const LevelSettings>> settings_;
  core::LevelPrefabs prefabs_;
  std::vector<LevelLoadFailure> failures_;
  std::shared_ptr<LevelMeshes> meshes_;
};
