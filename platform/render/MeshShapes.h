#pragma once

#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/Mesh.h"

/// Low-poly meshes made in code: every face is flat (its own vertices, its own normal),
/// which gives the game its faceted look and keeps the meshes small.
///
/// Solids are closed. Boxes and ramps are centred on the middle of their bounding box,
/// round shapes on their axis and half way up (with an odd segment count the bounding box
/// is then off-centre); the plane lies at y = 0 facing up. Round shapes take a segment
/// count (at least 3), with a corner at +x.
namespace platform::MeshShapes {

/// A box of `size` (world units along x, y, z).
Mesh Box(core::Vector3 size);
/// A cylinder standing on the y axis; a wheel is one turned 90 degrees about z.
Mesh Cylinder(float radius, float height, int segments = 12);
/// A cone standing on the y axis, base down, tip up.
Mesh Cone(float radius, float height, int segments = 12);
/// A wedge for driving up: `size.x` wide, rising along +z from the bottom at the back
/// (z = -size.z / 2) to `size.y` high at the front, where a vertical face closes it.
Mesh Ramp(core::Vector3 size);
/// A sphere of latitude rings and longitude segments (rings at least 2).
Mesh Sphere(float radius, int segments = 8, int rings = 6);

/// Parallel painted lines across a plane, running along z and spaced evenly along x:
/// each of `count` equal cells of the width has one line of `width` in its middle.
struct Stripes {
  int count = 1;
  float width = 0.1f;  ///< (world units), at most the cell width
  Color base = Color::gray();
  Color stripe = Color::white();
};

/// A flat rectangle `width` along x by `depth` along z.
Mesh Plane(float width, float depth);
/// The same plane with painted lines as vertex colours (parking bays, road markings).
Mesh Plane(float width, float depth, const Stripes& stripes);

}  // namespace platform::MeshShapes
