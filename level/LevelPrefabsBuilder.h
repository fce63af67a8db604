#pragma once

#include <memory>
#include <string_view>

#include "level/LevelMeshes.h"
#include "level/LevelSettings.h"
#include "platform/ObjectTemplate.h"

/// Turns checked level settings into the template the play scene copies.
///
/// A level template makes, under a root named "Level N" (N counted from 1, as the player
/// sees it):
/// - "SpawnPoint", always the first child: an empty object at the car's spawn pose;
/// - "Ground": the slab the car drives on, a static box collider whose top is at y = 0;
/// - one object per barrier ("Cone", "Wall", "Kerb", "ParkedCar"), tagged "Barrier", each
///   with its box collider and its own mesh renderer on the same object (the orbit camera
///   hides a barrier by switching off the renderer of the object its ray hits);
/// - "ParkingSpot", tagged "Finish_Point": the trigger box deep in the bay and the painted
///   bay lines, with "BayGlow" under it: the glow over the bay inside its lines that pulses
///   and fills with the parking bar;
/// - "ParkedBayLines", where cars are parked: the painted bays they stand in, one mesh;
/// - "Scenery", last: the place round the course (pavement, grass, lamp posts, buildings,
///   trees), a few merged meshes without colliders, made when the level is copied (only the
///   level being played holds its surroundings) and seeded by the level's index.
/// Everything a copy needs is worked out here, once; copying only creates the objects and
/// hands out shared meshes. The reference path stays in the settings (the autopilot reads
/// it there), not in the scene.
class LevelPrefabsBuilder {
 public:
  static constexpr std::string_view kSpawnPointName = "SpawnPoint";
  static constexpr std::string_view kSpotName = "ParkingSpot";
  static constexpr std::string_view kBarrierTag = "Barrier";
  static constexpr std::string_view kFinishTag = "Finish_Point";
  /// Depth of the ground's collider below y = 0, deep enough that nothing falls through (m).
  static constexpr float kGroundColliderDepth = 1.0f;

  explicit LevelPrefabsBuilder(LevelMeshes& meshes) : meshes_(meshes) {}

  /// The template of level `index` (0-based).
  std::shared_ptr<const platform::ObjectTemplate> Build(const LevelSettings& level, int index);

 private:
  LevelMeshes& meshes_;
};
