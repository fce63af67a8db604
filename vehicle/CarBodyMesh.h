#pragma once

#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/Mesh.h"
#include "vehicle/CarBodyStyle.h"
#include "vehicle/CarSettings.h"

/// The outline a car body is built from, in the car's own space (x right, y up, z forward,
/// origin on the ground under the middle of the car).
struct CarBodyShape {
  CarBodyStyle style = CarBodyStyle::Sedan;
  float width = 1.8f;  ///< of the lower body (m)
  float frontZ = 2.1f;
  float backZ = -2.1f;
  float bottomY = 0.3f;  ///< underside of the lower body
  float beltY = 0.9f;    ///< top of the lower body, where the glass starts
  float roofY = 1.45f;
  float cabinWidth = 1.6f;
  float cabinFrontZ = 0.8f;  ///< where the windscreen meets the bonnet
  float cabinBackZ = -1.2f;  ///< where the rear window meets the boot (or the cab's back)
  float frontAxleZ = 1.3f;
  float rearAxleZ = -1.3f;
  float wheelRadius = 0.32f;
  float wheelCenterY = 0.32f;

  /// A catalogue car: the lower body is its collider box, the cabin its cabin box.
  static CarBodyShape Of(const CarSettings& car);
  /// A parked car filling a box `size` standing on the ground, centred on the origin.
  static CarBodyShape Parked(core::Vector3 size, CarBodyStyle style);
};

/// The colours baked into a body's vertices.
struct CarBodyColors {
  platform::Color paint = platform::Color::white();
  platform::Color roof = platform::Color::white();
  platform::Color glass{0.12f, 0.16f, 0.21f, 1};
  platform::Color trim{0.1f, 0.1f, 0.11f, 1};  ///< bumpers, grille, sills
  platform::Color headLight{0.95f, 0.95f, 0.85f, 1};
  platform::Color tailLight{0.75f, 0.05f, 0.05f, 1};
};

/// Low-poly car bodies made in code: a lower body lofted along the car with wheel arches,
/// a bonnet and a boot (or a pickup bed, or a van box), a cabin with sloped windscreen and
/// rear window, bumpers, head and tail lights. Faces are flat, colours are per vertex.
class CarBodyMesh {
 public:
  /// The painted lower body alone (for a renderer tinted with the paint).
  static platform::Mesh Paint(const CarBodyShape& shape, const CarBodyColors& colors);
  /// The cabin (roof, pillars, glass), bumpers and lights.
  static platform::Mesh Cabin(const CarBodyShape& shape, const CarBodyColors& colors);
  /// Both in one mesh: a parked car is a single draw.
  static platform::Mesh Whole(const CarBodyShape& shape, const CarBodyColors& colors);
  /// Middle of the right tail light's face (the left one mirrors it), where the car's
  /// glowing back light sits.
  static core::Vector3 TailLight(const CarBodyShape& shape);
  /// Moves every vertex by `offset` (to put a mesh in its object's frame).
  static void Shift(platform::Mesh& mesh, core::Vector3 offset);
};
