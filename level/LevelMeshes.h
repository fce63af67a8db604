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

  /// A kerb's red and white blocks are about this long (m).
  static constexpr float kKerbStripeLength = 0.5f;
  static constexpr platform::Color kKerbRed{0.78f, 0.13f, 0.11f, 1};
  /// The band round a cone.
  static constexpr platform::Color kReflectiveWhite{0.97f, 0.97f, 0.95f, 1};

  std::shared_ptr<const platform::Mesh> Ground(const GroundSettings& ground);
  /// Cone, wall, kerb or parked car of the barrier's size. Cones (with a reflective band),
  /// walls (under a lighter coping) and kerbs (red and white blocks) carry the barrier's
  /// colour in their vertex colours. A parked car is one of the car
  /// bodies (picked by where it stands) with its glass, trim and tyres as vertex colours,
  /// tinted by its paint.
  std::shared_ptr<const platform::Mesh> Barrier(const BarrierSettings& barrier);
  /// The colour a barrier's renderer takes over its mesh.
  static platform::Color Tint(const BarrierSettings& barrier);
  /// The painted outline of a bay, in the bay's frame.
  std::shared_ptr<const platform::Mesh> Bay(const SpotSettings& spot);

  /// The target bay's glow covers the bay inside its painted lines (the finish trigger
  /// deep in it is too small to read from a distance): its middle (on the ground) and its
  /// size, in the bay's frame.
  static core::Vector3 GlowCenter(const SpotSettings& spot);
  static core::Vector3 GlowSize(const SpotSettings& spot);
  /// The glow's outline in the bay's frame, and its fill strip: the glow's width by one
  /// unit from z = 0 to z = 1 (stretched as the parking bar fills).
  std::shared_ptr<const platform::Mesh> GlowOutline(const SpotSettings& spot);
  std::shared_ptr<const platform::Mesh> GlowFill(const SpotSettings& spot);
  /// How far the glow floats over the ground: the fill under the outline, both under the
  /// painted lines' top (m).
  static constexpr float kGlowFillLift = 0.006f;
  static constexpr float kGlowOutlineLift = 0.009f;
  static constexpr float kGlowOutlineWidth = 0.14f;

  /// Distinct meshes made so far.
  std::size_t size() const { return meshes_.size(); }

 private:
  template <class Make>
  std::shared_ptr<const platform::Mesh> Cached(const std::string& key, Make&& make);

  std::unordered_map<std::string, std::shared_ptr<const platform::Mesh>> meshes_;
};
