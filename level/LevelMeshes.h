#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "level/LevelSettings.h"
#include "platform/Mesh.h"

/// The low-poly meshes of the levels, made once per kind and size and shared by every
/// object and every copy of a level that uses them.
///
/// Barrier meshes stand on their base (y = 0 at the bottom) so an object's position, its
/// collider and its mesh agree with the level file; the ground's top face is at y = 0.
class LevelMeshes {
 public:
  /// Thickness of the drawn ground slab (m).
  static constexpr float kGroundThickness = 0.2f;
  /// Painted lines: their width, and how far above the ground they float so they never
  /// flicker into it (m).
  static constexpr float kLineWidth = 0.12f;
  static constexpr float kLineLift = 0.01f;

  std::shared_ptr<const platform::Mesh> Ground(const GroundSettings& ground);
  /// Cone, wall, kerb or parked car of the barrier's size. A parked car is one of the car
  /// bodies (picked by where it stands) with its glass, trim and tyres as vertex colours,
  /// tinted by its paint.
  std::shared_ptr<const platform::Mesh> Barrier(const BarrierSettings& barrier);
  /// The painted outline of a bay, in the bay's frame.
  std::shared_ptr<const platform::Mesh> Bay(const SpotSettings& spot);

  /// Distinct meshes made so far.
  std::size_t size() const { return meshes_.size(); }

 private:
  template <class Make>
  std::shared_ptr<const platform::Mesh> Cached(const std::string& key, Make&& make);

  std::unordered_map<std::string, std::shared_ptr<const platform::Mesh>> meshes_;
};
