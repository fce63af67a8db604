/*
 * Loads a numbered run of level files into two lists lined up by index: the checked settings, and
 * templates that build themselves on first copy. A failed file leaves both of its slots null and
 * adds an entry to the failures, so the indices of later levels don't shift. The templates share
 * ownership of the settings and the mesh store, which lets barrier meshes be reused between
 * levels.
 */
#include "level/LevelCatalogue.h"

#include "level/LevelPrefabsBuilder.h"
#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/ObjectTemplate.h"

namespace {

/// Level `index`'s template, built by the level builder the first time it is copied. It
/// holds what the build needs, so it outlives the catalogue safely.
std::shared_ptr<const platform::ObjectTemplate> BuiltOnFirstCopy(std::shared_ptr<const LevelSettings> settings,
                                                                 int index, std::shared_ptr<LevelMeshes> meshes) {
  // The built template sits in a shared slot because the lambda's own captures are const and may
  // be copied with it. The first copy of the level fills the slot, and later ones reuse it.
  auto built = std::make_shared<std::shared_ptr<const platform::ObjectTemplate>>();
  return platform::ObjectTemplate::Make(LevelCatalogue::DefaultName(index),
                                        [settings, index, meshes, built](platform::GameObject& root) {
                                          if (!*built) *built = LevelPrefabsBuilder(*meshes).Build(*settings, index);
                                          (*built)->Build(root);
                                        });
}

}  // namespace

LevelFileLoad LevelCatalogue::LoadLevel(const std::filesystem::path& file) {
  LevelFileLoad load = LevelFile::Load(file);
  // Logs the error and also hands it back, so `Load` can record it without logging it again.
  if (!load.ok()) platform::Log::Error(load.error);
  return load;
}

LevelCatalogue LevelCatalogue::Load(const std::filesystem::path& folder, int count) {
  LevelCatalogue catalogue;
  catalogue.meshes_ = std::make_shared<LevelMeshes>();
  // Both lists get their full length up front, so a level skipped below stays a null entry at its
  // own index.
  catalogue.settings_.resize(static_cast<std::size_t>(count));
  catalogue.prefabs_.Levels.resize(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) {
    LevelFileLoad load = LoadLevel(folder / LevelFile::FileName(index));
    if (!load.ok()) {
      catalogue.failures_.push_back({index, std::move(load.error)});
      continue;
    }
    // Must happen before the settings are moved into a const object on the next line.
    if (load.level->name.empty()) load.level->name = DefaultName(index);
    auto settings = std::make_shared<const LevelSettings>(std::move(*load.level));
    // The template takes its share of `settings` before the line below moves the pointer away.
    catalogue.prefabs_.Levels[static_cast<std::size_t>(index)] = BuiltOnFirstCopy(settings, index, catalogue.meshes_);
    catalogue.settings_[static_cast<std::size_t>(index)] = std::move(settings);
  }
  if (!catalogue.failures_.empty()) {
    std::string which;
    for (const LevelLoadFailure& failure : catalogue.failures_) {
      which += (which.empty() ? "" : ", ") + LevelFile::FileName(failure.index);
    }
    // The level controller plays the first level that loaded in place of a missing one.
    int standIn = 0;
    while (standIn < count && !catalogue.IsLoaded(standIn)) ++standIn;
    // `standIn` is an index, while the message counts from 1: if index 0 failed and index 1
    // loaded, it says level 2 is played.
    platform::Log::Error("[Levels] " + std::to_string(catalogue.failures_.size()) + " of " + std::to_string(count) +
                         " levels in " + folder.generic_string() + " could not be loaded (" + which +
                         (standIn < count ? "); level " + std::to_string(standIn + 1) + " is played in their place"
                                          : "); none loaded, so there is no level to play: reinstall the game's "
                                            "data/levels folder"));
  }
  return catalogue;
}

std::string LevelCatalogue::DefaultName(int index) { return "Level " + std::to_string(index + 1); }

LevelCatalogue LevelCatalogue::LoadShipped() { return Load(platform::GameDataDirectory() / "levels"); }

const LevelSettings* LevelCatalogue::settings(int index) const {
  // The range is tested while `index` is still signed; a negative one cast to `size_t` would
  // become huge. A level that failed to load passes this test and returns its null slot.
  if (index < 0 || index >= count()) return nullptr;
  return settings_[static_cast<std::size_t>(index)].get();
}
