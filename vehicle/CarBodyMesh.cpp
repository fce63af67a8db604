/*
 * Builds flat-shaded meshes for car bodies out of boxes and lofts. A CarBodyShape is first derived
 * from car settings or from a bare size and style; its heights and z positions then drive the
 * profile functions, which are sampled at chosen stations. Loft skins the stations into a lower
 * body and a cabin, while bumpers and lights are plain boxes. FaceWriter receives all the faces
 * and appends them to the target mesh. Stations must ascend in z, and bounds are recalculated only
 * after the last face is written.
 */
#include "vehicle/CarBodyMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using core::Vector3;
using platform::Color;
using platform::Mesh;

/// Adds flat-shaded faces, each turned to face away from a point inside the solid.
class FaceWriter {
 public:
  // Keeps a reference, so the mesh has to outlive the writer.
  explicit FaceWriter(Mesh& mesh) : mesh_(mesh) {}

  // Corners must go round the outline in order, but either direction will do: `inside` settles
  // which way the face looks. Vertices are not shared between quads, which is what keeps the edges
  // hard.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector3 inside) {
    // The cross product of the diagonals still gives a normal when one edge has collapsed and the
    // quad is really a triangle. It vanishes only when the face has no area, and then nothing is
    // added.
    Vector3 normal = Vector3::Cross(c - a, d - b);
    const float length = normal.magnitude();
    if (length < 1e-7f) return;
    normal = normal / length;
    // Swapping two opposite corners reverses the winding, so the normal has to be negated with it
    // to keep lighting and triangle order in agreement.
    if (Vector3::Dot(normal, (a + b + c + d) * 0.25f - inside) < 0) {
      std::swap(b, d);
      normal = -normal;
    }
    // Taken before the corners are appended: the indices of this quad count from here.
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (Vector3 v : {a, b, c, d}) {
      mesh_.vertices.push_back(v);
      mesh_.normals.push_back(normal);
      mesh_.colors.push_back(color);
    }
    // Cross(b - a, c - a) must point along the normal: each triangle of a quad whose edge
    // collapsed is skipped rather than left as a sliver.
    if (Vector3::Cross(b - a, c - a).sqrMagnitude() > 1e-12f) Push(first, first + 1, first + 2);
    if (Vector3::Cross(c - a, d - a).sqrMagnitude() > 1e-12f) Push(first, first + 2, first + 3);
  }

  /// An axis-aligned box from `low` to `high`.
  void Box(Vector3 low, Vector3 high, Color color) {
    const Vector3 mid = (low + high) * 0.5f;
    const float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
    Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, color, mid);
    Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, color, mid);
    Quad({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, color, mid);
    Quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, color, mid);
    Quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, color, mid);
    Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, color, mid);
  }

 private:
  // Takes absolute vertex indices, not ones relative to the quad.
  void Push(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }

  Mesh& mesh_;
};

/// A cross-section of a loft: the solid spans y from `bottom` to `top` at this z, half
/// `halfBottom` wide at the bottom and `halfTop` at the top.
struct Station {
  float z;
  float bottom;
  float top;
  float halfBottom;
  float halfTop;
};

/// How the faces between two stations are coloured.
struct Span {
  Color side;
  Color top;
};

/// A solid swept along z through `stations` (ascending z); `spans[i]` colours the part
/// between station i and i + 1. The ends are closed where they have height.
void Loft(FaceWriter& out, const std::vector<Station>& stations, const std::vector<Span>& spans, Color backCap,
          Color frontCap, Color underside) {
  // Needs at least two stations and one span fewer than stations; the caps below also read the
  // neighbour of each end station.
  for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
    const Station& s = stations[i];
    const Station& t = stations[i + 1];
    // A point on the centre line midway between the two stations, at their mean height, serves as
    // the inside for all four faces.
    const Vector3 inside{0, (s.bottom + s.top + t.bottom + t.top) * 0.25f, (s.z + t.z) * 0.5f};
    for (float side : {-1.0f, 1.0f}) {
      out.Quad({side * s.halfBottom, s.bottom, s.z}, {side * s.halfTop, s.top, s.z}, {side * t.halfTop, t.top, t.z},
               {side * t.halfBottom, t.bottom, t.z}, spans[i].side, inside);
    }
    out.Quad({-s.halfTop, s.top, s.z}, {s.halfTop, s.top, s.z}, {t.halfTop, t.top, t.z}, {-t.halfTop, t.top, t.z},
             spans[i].top, inside);
    out.Quad({-s.halfBottom, s.bottom, s.z}, {s.halfBottom, s.bottom, s.z}, {t.halfBottom, t.bottom, t.z},
             {-t.halfBottom, t.bottom, t.z}, underside, inside);
  }
  // The inside point is moved halfway towards the neighbouring station, so the same code turns the
  // back cap backwards and the front cap forwards. At a station whose top equals its bottom the
  // quad has no area and Quad drops it.
  auto cap = [&](const Station& s, const Station& next, Color color) {
    const Vector3 inside{0, (s.bottom + s.top) * 0.5f, (s.z + next.z) * 0.5f};
    out.Quad({-s.halfBottom, s.bottom, s.z}, {s.halfBottom, s.bottom, s.z}, {s.halfTop, s.top, s.z},
             {-s.halfTop, s.top, s.z}, color, inside);
  };
  cap(stations.front(), stations[1], backCap);
  cap(stations.back(), stations[stations.size() - 2], frontCap);
}

// Clamped, so a profile holds its end value outside the stretch it is blended over.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

bool IsPickup(const CarBodyShape& s) { return s.style == CarBodyStyle::Pickup; }
bool IsVan(const CarBodyShape& s) { return s.style == CarBodyStyle::Van; }
// True for styles whose cabin ends in a rear wall. The others slope down to the lower body and
// need no back cap.
bool HasUprightBack(const CarBodyShape& s) {
  return s.style == CarBodyStyle::Pickup || s.style == CarBodyStyle::Van || s.style == CarBodyStyle::Suv;
}

// Body proportions such as the bed floor, the rounded ends and the light heights are fractions of
// this, so they scale with the car.
float LowerHeight(const CarBodyShape& s) { return s.beltY - s.bottomY; }
/// Gap left between the painted ends and the bumpers' faces, so the lights stand proud.
constexpr float kEndInset = 0.02f;
// Over these lengths at the front and back the top comes down and the underside comes up.
constexpr float kNoseLength = 0.22f;
constexpr float kTailLength = 0.12f;

float BedFloor(const CarBodyShape& s) { return s.beltY - 0.55f * LowerHeight(s); }
float BedFrontZ(const CarBodyShape& s) { return s.cabinBackZ - 0.04f; }

/// Where a van's windscreen comes down to its short bonnet.
float VanScreenBaseZ(const CarBodyShape& s) { return std::min(s.cabinFrontZ + 0.35f, s.frontZ - kNoseLength - 0.05f); }

/// Height of the lower body's top along the car: the boot (or bed), the flat waist, the
/// bonnet falling a little to the nose.
float LowerTop(const CarBodyShape& s, float z) {
  const float h = LowerHeight(s);
  const float noseStart = s.frontZ - kNoseLength;
  // A van's short bonnet falls 0.4 of the body height by the nose, other styles only 0.08.
  const float bonnetFront = IsVan(s) ? s.beltY - 0.4f * h : s.beltY - 0.08f * h;
  float top = s.beltY;
  if (IsVan(s) && z > s.cabinFrontZ) {
    // The divisor stays positive for shapes from CarBodyShape::Of: the cabin front is at least 0.3
    // behind the car's front and the screen base at most 0.27, or else 0.35 ahead of the cabin
    // front.
    top = Lerp(s.beltY, bonnetFront, (z - s.cabinFrontZ) / (VanScreenBaseZ(s) - s.cabinFrontZ));
  } else if (z > s.cabinFrontZ) {
    top = Lerp(s.beltY, bonnetFront, (z - s.cabinFrontZ) / (noseStart - s.cabinFrontZ));
  }
  if (z > noseStart) top = Lerp(bonnetFront, bonnetFront - 0.25f * h, (z - noseStart) / kNoseLength);
  // The 0.03 gap before the bed's front end gives the loft a short, steep step from bed floor up
  // to waist.
  if (IsPickup(s) && z < BedFrontZ(s) - 0.03f) top = BedFloor(s);
  // Taking the minimum rounds off a boot but leaves a pickup's bed flat, as its floor (0.55 h
  // below the waist) is already lower than the rounding (0.15 h).
  if (z < s.backZ + kTailLength) top = std::min(top, Lerp(s.beltY - 0.15f * h, top, (z - s.backZ) / kTailLength));
  return top;
}

/// Underside: flat, rounded up at the ends, and arched over each wheel.
float LowerBottom(const CarBodyShape& s, float z) {
  const float h = LowerHeight(s);
  float bottom = s.bottomY;
  if (z > s.frontZ - kNoseLength)
    bottom = Lerp(s.bottomY, s.bottomY + 0.25f * h, (z - s.frontZ + kNoseLength) / kNoseLength);
  if (z < s.backZ + kTailLength) bottom = Lerp(s.bottomY + 0.2f * h, s.bottomY, (z - s.backZ) / kTailLength);
  const float arch = 1.12f * s.wheelRadius;
  for (float axle : {s.frontAxleZ, s.rearAxleZ}) {
    // Inside the arch the underside follows a circle 1.12 wheel radii round the wheel centre; the
    // maximum keeps whichever is higher, arch or floor.
    const float dz = z - axle;
    if (std::abs(dz) < arch) bottom = std::max(bottom, s.wheelCenterY + std::sqrt(arch * arch - dz * dz));
  }
  // Keeps at least 0.08 h of body above the arch, so the loft cannot turn inside out. On a parked
  // pickup 1.45 high the arch would peak at 0.657, but the bed floor is at about 0.543, so the
  // underside stops at about 0.496.
  return std::min(bottom, LowerTop(s, z) - 0.08f * h);
}

// Picks where to sample the profiles. Loft joins stations with straight faces, so every bend in
// LowerTop or LowerBottom needs a station near it or it gets cut off.
std::vector<float> LowerStationsZ(const CarBodyShape& s) {
  std::vector<float> z = {s.backZ + kEndInset, s.backZ + kTailLength, s.cabinFrontZ, s.frontZ - kNoseLength,
                          s.frontZ - kEndInset};
  if (IsPickup(s)) z.insert(z.end(), {BedFrontZ(s) - 0.03f, BedFrontZ(s)});
  if (IsVan(s)) z.push_back(VanScreenBaseZ(s));
  const float arch = 1.12f * s.wheelRadius;
  for (float axle : {s.frontAxleZ, s.rearAxleZ}) {
    // Nine samples per wheel, from one edge of the arch to the other, turn the circle into eight
    // straight pieces.
    for (int k = -4; k <= 4; ++k) z.push_back(axle + arch * static_cast<float>(k) / 4.0f);
  }
  std::sort(z.begin(), z.end());
  std::vector<float> kept;
  for (float at : z) {
    // Arches may reach past the painted ends; those samples are dropped, and so are points within
    // 0.02 of the last one kept, which would give sliver faces.
    if (at < s.backZ + kEndInset || at > s.frontZ - kEndInset) continue;
    if (kept.empty() || at - kept.back() > 0.02f) kept.push_back(at);
  }
  return kept;
}

void AddLowerBody(FaceWriter& out, const CarBodyShape& s, const CarBodyColors& c) {
  const std::vector<float> zs = LowerStationsZ(s);
  std::vector<Station> stations;
  for (float z : zs) {
    // The tolerance absorbs float rounding when recognising the two end stations, which are made
    // 6% narrower to taper the corners.
    const bool end = z <= s.backZ + kEndInset + 1e-4f || z >= s.frontZ - kEndInset - 1e-4f;
    const float half = s.width * 0.5f * (end ? 0.94f : 1.0f);
    stations.push_back({z, LowerBottom(s, z), LowerTop(s, z), half, half * 0.95f});
  }
  std::vector<Span> spans(stations.size() - 1, Span{c.paint, c.paint});
  Loft(out, stations, spans, c.paint, c.paint, c.trim);
  if (IsPickup(s)) {  // the bed's walls and tailgate
    // The walls line up with the loft's top edge (0.95 of the width) and start 0.01 below the bed
    // floor, so no gap shows beneath them.
    const float wall = 0.06f, half = s.width * 0.5f * 0.95f, floor = BedFloor(s) - 0.01f;
    const float back = s.backZ + kEndInset;
    out.Box({-half, floor, back}, {-half + wall, s.beltY, BedFrontZ(s)}, c.paint);
    out.Box({half - wall, floor, back}, {half, s.beltY, BedFrontZ(s)}, c.paint);
    out.Box({-half, floor, back}, {half, s.beltY - 0.05f, back + wall}, c.paint);
  }
}

/// The cabin's profile along the car: (z, roof height) points from the back up over the
/// roof and down the windscreen.
struct CabinProfile {
  std::vector<Station> stations;
  // One fewer than the stations: entry i colours the stretch from station i to i + 1.
  std::vector<Span> spans;
  Color backCap;
};

// Sets the roof's two ends and the feet of the rear slope and windscreen by style, then adds
// stations from back to front. Sedans use the starting values unchanged.
CabinProfile MakeCabinProfile(const CarBodyShape& s, const CarBodyColors& c) {
  const float h = s.roofY - s.beltY;
  const float length = s.cabinFrontZ - s.cabinBackZ;
  float screenRun = 1.2f * h, rearBase = s.cabinBackZ, roofBack = s.cabinBackZ + 0.9f * h;
  float frontBase = s.cabinFrontZ;
  switch (s.style) {
    case CarBodyStyle::Hatchback:
      screenRun = 1.3f * h;
      roofBack = s.cabinBackZ;
      rearBase = std::max(s.backZ + 0.12f, s.cabinBackZ - 0.45f * h);
      break;
    case CarBodyStyle::Sedan:
      break;
    case CarBodyStyle::Coupe:
      screenRun = 2.0f * h;
      roofBack = s.cabinBackZ + 0.45f * length;
      rearBase = s.cabinBackZ - 0.2f * length;
      break;
    case CarBodyStyle::Pickup:
    case CarBodyStyle::Suv:
      screenRun = 1.1f * h;
      roofBack = s.cabinBackZ + 0.08f;
      break;
    case CarBodyStyle::Van:
      screenRun = 0.6f * h;
      roofBack = s.cabinBackZ + 0.05f;
      frontBase = VanScreenBaseZ(s);
      break;
  }
  // The windscreen takes at most 45% of the cabin length, and the roof is at least 0.1 long, which
  // keeps the stations ascending. For a coupe with h = 0.5 and length 1.5, the screen's run of 1.0
  // is cut to 0.675, leaving 0.15 of roof.
  const float roofFront = std::max(s.cabinFrontZ - std::min(screenRun, 0.45f * length), roofBack + 0.1f);
  const float halfBottom = s.cabinWidth * 0.5f, halfTop = halfBottom * 0.85f;
  const Color side = c.glass, pillar = c.roof;
  CabinProfile p;
  p.backCap = HasUprightBack(s) ? (IsVan(s) ? c.roof : c.glass) : c.roof;
  auto add = [&](float z, float top) {
    // The cabin starts 0.02 below the lower body's top so that no seam opens between them. Width
    // shrinks with height, reaching 85% at the roof.
    const float bottom = LowerTop(s, z) - 0.02f;
    p.stations.push_back({z, bottom, std::max(top, bottom), halfBottom, Lerp(halfBottom, halfTop, (top - bottom) / h)});
  };
  if (HasUprightBack(s)) {
    // The top starts 5% of the cabin height below the roof, leaving a tall end for Loft to cap.
    add(rearBase, s.roofY - 0.05f * h);
  } else {
    // Top and bottom coincide here, so the slope runs out in an edge sunk into the body and the
    // back cap vanishes.
    add(rearBase, LowerTop(s, rearBase) - 0.02f);
  }
  add(roofBack, s.roofY);
  p.spans.push_back({pillar, HasUprightBack(s) ? c.roof : c.glass});
  if (IsVan(s)) {  // windows only beside the front seats; the load box behind is panel
    // Only the front 35% of the roof's length keeps side windows: with the roof from -2 to 1, the
    // cut falls at -0.05.
    const float cut = roofFront - 0.35f * (roofFront - roofBack);
    add(cut, s.roofY);
    p.spans.push_back({c.roof, c.roof});
  }
  add(roofFront, s.roofY);
  p.spans.push_back({side, c.roof});
  // The windscreen also runs out in a sunken edge, so the front cap handed to Loft in AddCabin
  // produces no face.
  add(frontBase, LowerTop(s, frontBase) - 0.02f);
  p.spans.push_back({pillar, c.glass});
  return p;
}

void AddCabin(FaceWriter& out, const CarBodyShape& s, const CarBodyColors& c) {
  const CabinProfile p = MakeCabinProfile(s, c);
  Loft(out, p.stations, p.spans, p.backCap, c.glass, c.roof);
}

void AddTrim(FaceWriter& out, const CarBodyShape& s, const CarBodyColors& c) {
  const float h = LowerHeight(s);
  const float half = s.width * 0.5f * 0.98f;
  const float low = s.bottomY + 0.03f * h, high = s.bottomY + 0.3f * h;
  // Bumpers reach the full length of the car, 0.02 beyond the painted ends.
  out.Box({-half, low, s.frontZ - 0.16f}, {half, high, s.frontZ}, c.trim);
  out.Box({-half, low, s.backZ}, {half, high, s.backZ + 0.14f}, c.trim);

  const float noseTop = LowerTop(s, s.frontZ - kEndInset);
  // Lamps hang just below the nose's top edge, but their lower edge, 0.05 below this height, never
  // drops under the bumper's top.
  const float lightY = std::max(high + 0.05f, noseTop - 0.08f);
  const float lamp = std::min(0.3f, s.width * 0.18f);
  for (float side : {-1.0f, 1.0f}) {
    // Places the lamp's outer edge 0.1 in from the body's side. At width 1.8 the lamp is 0.3 wide,
    // centred at 0.65 and spans 0.5 to 0.8.
    const float x = side * (s.width * 0.5f - 0.1f - lamp * 0.5f);
    out.Box({x - lamp * 0.5f, lightY - 0.05f, s.frontZ - 0.05f}, {x + lamp * 0.5f, lightY + 0.05f, s.frontZ},
            c.headLight);
  }
  // The panel between the lamps stays at least 0.02 high however low the nose is.
  out.Box({-s.width * 0.16f, high + 0.01f, s.frontZ - 0.04f},
          {s.width * 0.16f, std::max(high + 0.03f, lightY - 0.02f), s.frontZ - 0.005f}, c.trim);

  // TailLight gives the light on the positive x side; the other is its mirror image.
  const Vector3 tail = CarBodyMesh::TailLight(s);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * tail.x;
    out.Box({x - 0.14f, tail.y - 0.06f, s.backZ}, {x + 0.14f, tail.y + 0.06f, s.backZ + 0.05f}, c.tailLight);
  }
}

}  // namespace

// Reads the body and cabin boxes as extents and limits the cabin to fit the body, so the profile
// functions get usable lengths.
CarBodyShape CarBodyShape::Of(const CarSettings& car) {
  CarBodyShape s;
  s.style = car.bodyStyle;
  s.width = car.bodySize.x;
  s.frontZ = car.bodyCenter.z + car.bodySize.z * 0.5f;
  s.backZ = car.bodyCenter.z - car.bodySize.z * 0.5f;
  s.bottomY = car.bodyCenter.y - car.bodySize.y * 0.5f;
  s.beltY = car.bodyCenter.y + car.bodySize.y * 0.5f;
  // The roof stays at least 0.1 above the waist, because MakeCabinProfile divides by that height.
  s.roofY = std::max(s.beltY + 0.1f, car.cabinCenter.y + car.cabinSize.y * 0.5f);
  s.cabinWidth = std::min(car.cabinSize.x, car.bodySize.x);
  s.cabinFrontZ = std::min(car.cabinCenter.z + car.cabinSize.z * 0.5f, s.frontZ - 0.3f);
  // Leaves room behind the cabin for the tail's rounding, which takes up 0.12.
  s.cabinBackZ = std::max(car.cabinCenter.z - car.cabinSize.z * 0.5f, s.backZ + 0.15f);
  s.frontAxleZ = car.wheels.frontAxleZ;
  s.rearAxleZ = car.wheels.rearAxleZ;
  s.wheelRadius = car.wheels.radius;
  // The wheel centre is one radius up, so the wheels stand on y = 0.
  s.wheelCenterY = car.wheels.radius;
  return s;
}

// Derives a whole shape from just a size and a style, centred on z = 0 with the ground at y = 0.
CarBodyShape CarBodyShape::Parked(core::Vector3 size, CarBodyStyle style) {
  CarBodyShape s;
  s.style = style;
  s.width = size.x;
  s.frontZ = size.z * 0.5f;
  s.backZ = -size.z * 0.5f;
  // Wheels grow with the height up to a radius of 0.31, reached at a height of 1.24.
  s.wheelRadius = std::min(0.31f, size.y * 0.25f);
  s.wheelCenterY = s.wheelRadius;
  s.bottomY = s.wheelRadius * 0.9f;
  s.roofY = size.y;
  s.cabinWidth = size.x * 0.88f;
  // Where the cabin sits and how high the waist is, as fractions of the length and height.
  float front = 0.15f, back = -0.2f, belt = 0.45f, axle = 0.31f;
  switch (style) {
    case CarBodyStyle::Hatchback:
      front = 0.17f, back = -0.28f;
      break;
    case CarBodyStyle::Sedan:
      break;
    case CarBodyStyle::Coupe:
      front = 0.1f, back = -0.18f, belt = 0.5f;
      break;
    case CarBodyStyle::Pickup:
      front = 0.22f, back = -0.05f, belt = 0.5f, axle = 0.33f;
      break;
    case CarBodyStyle::Van:
      front = 0.3f, back = -0.45f, belt = 0.42f;
      break;
    case CarBodyStyle::Suv:
      front = 0.18f, back = -0.4f, belt = 0.52f;
      break;
  }
  // The waist is a fraction of the height above the underside, not above the ground: a sedan 1.45
  // high has its underside at 0.279 and its waist at 0.279 + 0.45 * 1.171, about 0.806.
  s.beltY = s.bottomY + belt * (size.y - s.bottomY);
  s.cabinFrontZ = front * size.z;
  s.cabinBackZ = back * size.z;
  s.frontAxleZ = axle * size.z;
  s.rearAxleZ = -axle * size.z;
  return s;
}

// AddTrim builds its light boxes round this point, so a change here moves them too.
Vector3 CarBodyMesh::TailLight(const CarBodyShape& s) {
  const float h = LowerHeight(s);
  return {s.width * 0.5f - 0.3f, s.beltY - 0.25f * h, s.backZ};
}

// Lower body only; the cabin, bumpers and lights come from Cabin, so the two can be separate
// meshes.
Mesh CarBodyMesh::Paint(const CarBodyShape& shape, const CarBodyColors& colors) {
  Mesh mesh;
  FaceWriter out(mesh);
  AddLowerBody(out, shape, colors);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh CarBodyMesh::Cabin(const CarBodyShape& shape, const CarBodyColors& colors) {
  Mesh mesh;
  FaceWriter out(mesh);
  AddCabin(out, shape, colors);
  AddTrim(out, shape, colors);
  mesh.RecalculateBounds();
  return mesh;
}

// The faces of Paint and Cabin together in a single mesh.
Mesh CarBodyMesh::Whole(const CarBodyShape& shape, const CarBodyColors& colors) {
  Mesh mesh;
  FaceWriter out(mesh);
  AddLowerBody(out, shape, colors);
  AddCabin(out, shape, colors);
  AddTrim(out, shape, colors);
  mesh.RecalculateBounds();
  return mesh;
}

// Moving every vertex alike leaves normals and indices valid; only the bounds have to be worked
// out again.
void CarBodyMesh::Shift(Mesh& mesh, Vector3 offset) {
  for (Vector3& v : mesh.vertices) v += offset;
  mesh.RecalculateBounds();
}
