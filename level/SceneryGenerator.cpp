#include "level/SceneryGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/SplitMix64.h"
#include "level/SceneryMeshBuilder.h"
#include "platform/render/MeshShapes.h"

namespace {

using core::Vector3;
using platform::Color;
using Footprint = Scenery::Footprint;

/// A small generator of our own (splitmix64), so a level's scenery is the same on every
/// machine and library: the standard distributions may differ between implementations.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() { return core::SplitMix64::Next(state_); }
  /// Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 40) / 16777216.0f; }
  /// Uniform in [0, count).
  int Pick(int count) { return static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
  bool Chance(float p) { return Range(0, 1) < p; }

 private:
  std::uint64_t state_;
};

Color Vary(Color c, Dice& dice, float amount) {
  const float k = dice.Range(1 - amount, 1 + amount);
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), 1};
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

/// The course's ground and the rings round it, all measured from its edges.
struct Site {
  float minX, minZ, maxX, maxZ;

  /// How far a point lies outside the course's ground (0 inside).
  float Outside(float x, float z) const {
    const float dx = std::max({minX - x, 0.0f, x - maxX});
    const float dz = std::max({minZ - z, 0.0f, z - maxZ});
    return std::sqrt(dx * dx + dz * dz);
  }
  /// Of the footprint: how far its nearest corner lies outside the course's ground.
  float Outside(const Footprint& f) const {
    const float dx = std::max({minX - f.maxX, 0.0f, f.minX - maxX});
    const float dz = std::max({minZ - f.maxZ, 0.0f, f.minZ - maxZ});
    return std::sqrt(dx * dx + dz * dz);
  }
};

Footprint Around(float x, float z, float halfX, float halfZ) { return {x - halfX, z - halfZ, x + halfX, z + halfZ}; }

bool Free(const std::vector<Footprint>& taken, const Footprint& f) {
  return std::none_of(taken.begin(), taken.end(), [&](const Footprint& t) { return t.Overlaps(f); });
}

/// Grass colour as a smooth function of the place, so neighbouring cells share their
/// corners' colours (no checkerboard) and the meadow still has lighter and darker patches.
struct Meadow {
  float phase[4];
  explicit Meadow(Dice& dice) {
    for (float& p : phase) p = dice.Range(0, 6.2831853f);
  }
  Color At(float x, float z) const {
    const float wave = 0.5f * std::sin(x * 0.045f + phase[0]) * std::cos(z * 0.038f + phase[1]) +
                       0.3f * std::sin((x + z) * 0.11f + phase[2]) + 0.2f * std::cos((x - z) * 0.19f + phase[3]);
    const Color dark{0.27f, 0.45f, 0.19f, 1}, light{0.44f, 0.60f, 0.27f, 1};
    return Mix(dark, light, 0.5f + 0.5f * wave);
  }
};

/// Grid lines from `from` to `to` through `inner0` and `inner1` (the pavement's rim): fine
/// near the course, where the per-vertex fog and the meadow's patches need small cells, and
/// coarse far out, where the fog has nearly swallowed the grass.
std::vector<float> GrassLines(float from, float inner0, float inner1, float to) {
  constexpr float kFine = 16.0f, kCoarse = 70.0f, kFineReach = 80.0f;
  std::vector<float> lines;
  const auto span = [&](float a, float b, float step) {
    const int n = std::max(1, static_cast<int>(std::ceil((b - a) / step)));
    for (int i = 0; i < n; ++i) lines.push_back(a + (b - a) * static_cast<float>(i) / static_cast<float>(n));
  };
  span(from, inner0 - kFineReach, kCoarse);
  span(inner0 - kFineReach, inner0, kFine);
  span(inner0, inner1, kFine);
  span(inner1, inner1 + kFineReach, kFine);
  span(inner1 + kFineReach, to, kCoarse);
  lines.push_back(to);
  return lines;
}

/// Flat grass from the pavement's rim (`inner`) out to `outer`, never under the pavement.
void AddGrass(SceneryMeshBuilder& grass, const Meadow& meadow, const Footprint& inner, const Footprint& outer) {
  const std::vector<float> xs = GrassLines(outer.minX, inner.minX, inner.maxX, outer.maxX);
  const std::vector<float> zs = GrassLines(outer.minZ, inner.minZ, inner.maxZ, outer.maxZ);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
      const float ax = xs[i], bx = xs[i + 1], az = zs[j], bz = zs[j + 1];
      if (Footprint{ax, az, bx, bz}.Overlaps(inner)) continue;  // the pavement and the course
      const Vector3 a{ax, 0, az}, b{ax, 0, bz}, c{bx, 0, bz}, d{bx, 0, az};
      // The centre's colour for the whole cell keeps the faces flat like the rest of the game.
      grass.AddQuad(a, b, c, d, {0, 1, 0}, meadow.At((ax + bx) * 0.5f, (az + bz) * 0.5f));
    }
  }
}

/// The pavement round the course in paving slabs of two tones, with a low edging stone on
/// its outer rim.
void AddPavement(SceneryMeshBuilder& pavement, const Site& site, Dice& dice) {
  constexpr float P = SceneryGenerator::kPavementWidth, kSlab = 2.0f, kEdge = 0.25f, kEdgeHeight = 0.08f;
  const Color slab{0.66f, 0.65f, 0.62f, 1}, edge{0.78f, 0.77f, 0.74f, 1};
  const Color tone[2] = {Vary(slab, dice, 0.03f), Mix(slab, {0.55f, 0.54f, 0.52f, 1}, 0.25f)};
  // A strip along x (or z) from `from` to `to`, between `near` and `far` across it.
  const auto strip = [&](bool alongX, float from, float to, float across0, float across1) {
    const int n = std::max(1, static_cast<int>(std::lround((to - from) / kSlab)));
    const float step = (to - from) / static_cast<float>(n), width = across1 - across0;
    for (int i = 0; i < n; ++i) {
      const float mid = from + step * (static_cast<float>(i) + 0.5f), cross = (across0 + across1) * 0.5f;
      const Vector3 centre = alongX ? Vector3{mid, 0, cross} : Vector3{cross, 0, mid};
      pavement.AddFlat(centre, alongX ? step : width, alongX ? width : step, 0, tone[i % 2]);
    }
  };
  strip(true, site.minX - P, site.maxX + P, site.minZ - P, site.minZ);
  strip(true, site.minX - P, site.maxX + P, site.maxZ, site.maxZ + P);
  strip(false, site.minZ, site.maxZ, site.minX - P, site.minX);
  strip(false, site.minZ, site.maxZ, site.maxX, site.maxX + P);
  const float w = site.maxX - site.minX + 2 * P, l = site.maxZ - site.minZ + 2 * P;
  const float cx = (site.minX + site.maxX) * 0.5f, cz = (site.minZ + site.maxZ) * 0.5f;
  const std::uint8_t faces = SceneryMeshBuilder::kSides | SceneryMeshBuilder::kTop;
  pavement.AddBox({cx, 0, site.minZ - P + kEdge * 0.5f}, {w, kEdgeHeight, kEdge}, 0, edge, faces);
  pavement.AddBox({cx, 0, site.maxZ + P - kEdge * 0.5f}, {w, kEdgeHeight, kEdge}, 0, edge, faces);
  pavement.AddBox({site.minX - P + kEdge * 0.5f, 0, cz}, {kEdge, kEdgeHeight, l - 2 * kEdge}, 0, edge, faces);
  pavement.AddBox({site.maxX + P - kEdge * 0.5f, 0, cz}, {kEdge, kEdgeHeight, l - 2 * kEdge}, 0, edge, faces);
}

/// A street lamp on the pavement, its arm reaching over toward the course.
void AddLamp(SceneryMeshBuilder& lamps, Vector3 foot, float yaw, std::vector<Footprint>& footprints) {
  const Color steel{0.30f, 0.32f, 0.35f, 1}, light{1.0f, 0.96f, 0.80f, 1};
  constexpr float kHeight = 5.6f, kArm = 1.0f;
  lamps.AddBox(foot, {0.34f, 0.45f, 0.34f}, yaw, steel);
  lamps.AddBox(foot, {0.14f, kHeight, 0.14f}, yaw, steel, SceneryMeshBuilder::kSides | SceneryMeshBuilder::kTop);
  const float radians = yaw * 0.0174532925f;
  const Vector3 forward{std::sin(radians), 0, std::cos(radians)};
  lamps.AddBox(foot + forward * (kArm * 0.5f) + Vector3{0, kHeight - 0.12f, 0}, {0.1f, 0.1f, kArm}, yaw, steel,
               SceneryMeshBuilder::kSides | SceneryMeshBuilder::kBottom);
  const Vector3 head = foot + forward * kArm + Vector3{0, kHeight - 0.22f, 0};
  lamps.AddBox(head, {0.32f, 0.16f, 0.55f}, yaw, steel, SceneryMeshBuilder::kSides | SceneryMeshBuilder::kTop);
  // The glass under the head, a hair below it so the two never flicker.
  lamps.AddBox(head - Vector3{0, 0.01f, 0}, {0.26f, 0.01f, 0.45f}, yaw, light, SceneryMeshBuilder::kBottom);
  const Vector3 reach = forward * (kArm + 0.28f);
  footprints.push_back({std::min(foot.x, foot.x + reach.x) - 0.2f, std::min(foot.z, foot.z + reach.z) - 0.2f,
                        std::max(foot.x, foot.x + reach.x) + 0.2f, std::max(foot.z, foot.z + reach.z) + 0.2f});
}

void AddLamps(SceneryMeshBuilder& lamps, const Site& site, std::vector<Footprint>& footprints) {
  constexpr float kInset = SceneryGenerator::kPavementWidth - 0.5f;  // from the course's edge
  constexpr float kSpacing = 14.0f;
  const auto side = [&](Vector3 from, Vector3 to, float yaw) {
    const float length = (to - from).magnitude();
    const int n = std::max(2, static_cast<int>(std::lround(length / kSpacing)));
    for (int i = 0; i < n; ++i) {
      const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
      AddLamp(lamps, from + (to - from) * t, yaw, footprints);
    }
  };
  side({site.minX, 0, site.minZ - kInset}, {site.maxX, 0, site.minZ - kInset}, 0);
  side({site.minX, 0, site.maxZ + kInset}, {site.maxX, 0, site.maxZ + kInset}, 180);
  side({site.minX - kInset, 0, site.minZ}, {site.minX - kInset, 0, site.maxZ}, 90);
  side({site.maxX + kInset, 0, site.minZ}, {site.maxX + kInset, 0, site.maxZ}, -90);
}

constexpr std::array<Color, 7> kFacades = {{{0.80f, 0.74f, 0.62f, 1},
                                            {0.62f, 0.34f, 0.26f, 1},
                                            {0.66f, 0.66f, 0.64f, 1},
                                            {0.88f, 0.87f, 0.84f, 1},
                                            {0.84f, 0.70f, 0.50f, 1},
                                            {0.52f, 0.58f, 0.64f, 1},
                                            {0.74f, 0.46f, 0.33f, 1}}};
constexpr std::array<Color, 3> kGlass = {
    {{0.20f, 0.28f, 0.38f, 1}, {0.30f, 0.40f, 0.50f, 1}, {0.16f, 0.20f, 0.26f, 1}}};

/// A block of flats or offices: a glass core behind floor bands of wall, a shop front at
/// street level, a parapet round a dark roof and sometimes a plant room on top. Far out, where
/// the fog softens it, a band spans two floors.
void AddBuilding(SceneryMeshBuilder& buildings, Vector3 base, Vector3 size, int floors, bool far, Dice& dice) {
  constexpr float kShop = 3.6f, kFloor = 3.1f, kBand = 1.1f, kInset = 0.12f, kParapet = 0.5f;
  const Color wall =
      Vary(kFacades[static_cast<std::size_t>(dice.Pick(static_cast<int>(kFacades.size())))], dice, 0.06f);
  const Color glass = kGlass[static_cast<std::size_t>(dice.Pick(static_cast<int>(kGlass.size())))];
  const Color trim = Mix(wall, Color::white(), 0.4f), roof{0.28f, 0.28f, 0.30f, 1};
  const float height = kShop + kFloor * static_cast<float>(floors - 1);
  const std::uint8_t sidesAndTop = SceneryMeshBuilder::kSides | SceneryMeshBuilder::kTop;
  buildings.AddBox(base, {size.x - 2 * kInset, height, size.z - 2 * kInset}, 0, glass, SceneryMeshBuilder::kSides);
  const auto band = [&](float y, float tall) {
    buildings.AddBox(base + Vector3{0, y, 0}, {size.x, tall, size.z}, 0, wall, sidesAndTop);
  };
  band(0, 0.5f);                     // plinth under the shop windows
  band(kShop - 0.7f, 0.7f + kBand);  // fascia and the first floor's sill
  const int step = far ? 2 : 1;
  for (int i = 1 + step; i < floors; i += step) band(kShop + kFloor * static_cast<float>(i - 1), kBand);
  const Vector3 top = base + Vector3{0, height, 0}, edge{size.x + 0.2f, kParapet, size.z + 0.2f};
  buildings.AddBox(top, edge, 0, trim, SceneryMeshBuilder::kSides);
  buildings.AddBox(top + Vector3{0, kParapet - 0.2f, 0}, {size.x, 0.2f, size.z}, 0, roof, SceneryMeshBuilder::kTop);
  if (!far && dice.Chance(0.6f)) {
    const Vector3 unit{dice.Range(2.0f, size.x * 0.4f), dice.Range(1.2f, 2.6f), dice.Range(2.0f, size.z * 0.4f)};
    const Vector3 at =
        top + Vector3{dice.Range(-0.2f, 0.2f) * size.x, kParapet - 0.2f, dice.Range(-0.2f, 0.2f) * size.z};
    buildings.AddBox(at, unit, 0, Mix(trim, roof, 0.5f), sidesAndTop);
  }
}

/// City blocks on a grid of lots round the course, lower near it and taller further out
/// (a skyline on the horizon); some lots stay parks.
void AddBlocks(SceneryMeshBuilder& buildings, const Site& site, Dice& dice, std::vector<Footprint>& footprints,
               std::vector<Footprint>& parks) {
  constexpr float kLot = 26.0f, kNear = SceneryGenerator::kPavementWidth + 44.0f, kFar = 170.0f, kDetailed = 90.0f;
  const float cx = (site.minX + site.maxX) * 0.5f, cz = (site.minZ + site.maxZ) * 0.5f;
  const float reachX = (site.maxX - site.minX) * 0.5f + kFar, reachZ = (site.maxZ - site.minZ) * 0.5f + kFar;
  const int nx = static_cast<int>(reachX / kLot), nz = static_cast<int>(reachZ / kLot);
  for (int i = -nx; i <= nx; ++i) {
    for (int j = -nz; j <= nz; ++j) {
      const float x = cx + static_cast<float>(i) * kLot, z = cz + static_cast<float>(j) * kLot;
      const Footprint lot = Around(x, z, kLot * 0.5f, kLot * 0.5f);
      const float away = site.Outside(lot);
      if (away < kNear || site.Outside(x, z) > kFar) continue;
      if (dice.Chance(0.2f)) {
        parks.push_back(lot);
        continue;
      }
      const Vector3 size{dice.Range(9.0f, kLot - 6.0f), 0, dice.Range(9.0f, kLot - 6.0f)};
      const float slackX = (kLot - 4.0f - size.x) * 0.5f, slackZ = (kLot - 4.0f - size.z) * 0.5f;
      const Vector3 base{x + dice.Range(-slackX, slackX), 0, z + dice.Range(-slackZ, slackZ)};
      // Kept low enough that the sky shows over them from the course; now and then a tower.
      const int tallest = std::clamp(2 + static_cast<int>(away / 40.0f), 2, 5);
      const int floors = dice.Chance(0.05f) && away > 120 ? 9 + dice.Pick(5) : 2 + dice.Pick(tallest - 1);
      AddBuilding(buildings, base, size, floors, away > kDetailed, dice);
      footprints.push_back(Around(base.x, base.z, size.x * 0.5f + 0.2f, size.z * 0.5f + 0.2f));
    }
  }
}

enum class TreeKind { Conifer, Broadleaf, Poplar, Bush };

/// The shapes every tree is made of, made once.
struct TreeParts {
  platform::Mesh cone = platform::MeshShapes::Cone(1, 1, 5);
  platform::Mesh crown = platform::MeshShapes::Sphere(1, 6, 3);
};

/// Returns the crown's radius, for the tree's footprint.
float AddTree(SceneryMeshBuilder& trees, const TreeParts& parts, TreeKind kind, Vector3 foot, Dice& dice) {
  constexpr std::array<Color, 5> kLeaves = {{{0.22f, 0.45f, 0.18f, 1},
                                             {0.30f, 0.52f, 0.20f, 1},
                                             {0.16f, 0.36f, 0.20f, 1},
                                             {0.40f, 0.55f, 0.20f, 1},
                                             {0.62f, 0.50f, 0.18f, 1}}};
  const Color bark = Vary({0.36f, 0.25f, 0.16f, 1}, dice, 0.12f);
  // Autumn gold is rare: the last colour comes up less often than the greens.
  const int leafIndex = dice.Chance(0.08f) ? 4 : dice.Pick(4);
  const Color leaves = Vary(kLeaves[static_cast<std::size_t>(leafIndex)], dice, 0.1f);
  const float s = dice.Range(0.75f, 1.35f), yaw = dice.Range(0, 360);
  // Round shapes sit centred half way up their height: lift them by half.
  const auto trunk = [&](float radius, float height) {
    trees.AddBox(foot, {2 * radius, height, 2 * radius}, yaw, bark, SceneryMeshBuilder::kSides);
  };
  switch (kind) {
    case TreeKind::Conifer: {
      const Color needles = Mix(leaves, {0.10f, 0.28f, 0.18f, 1}, 0.6f);
      trunk(0.18f * s, 1.6f * s);
      trees.AddShape(parts.cone, {1.9f * s, 3.6f * s, 1.9f * s}, yaw, foot + Vector3{0, 3.0f * s, 0}, needles);
      trees.AddShape(parts.cone, {1.4f * s, 3.0f * s, 1.4f * s}, yaw + 20, foot + Vector3{0, 5.0f * s, 0}, needles);
      return 1.9f * s;
    }
    case TreeKind::Broadleaf:
      trunk(0.2f * s, 2.6f * s);
      trees.AddShape(parts.crown, {2.4f * s, 2.0f * s, 2.4f * s}, yaw, foot + Vector3{0, 4.1f * s, 0}, leaves);
      if (s > 1.1f) {  // the big ones carry a second, smaller crown
        trees.AddShape(parts.crown, {1.5f * s, 1.3f * s, 1.5f * s}, yaw + 30,
                       foot + Vector3{0.9f * s, 5.2f * s, 0.4f * s}, Vary(leaves, dice, 0.08f));
      }
      return 2.5f * s;
    case TreeKind::Poplar:
      trunk(0.15f * s, 1.6f * s);
      trees.AddShape(parts.crown, {1.1f * s, 4.0f * s, 1.1f * s}, yaw, foot + Vector3{0, 5.2f * s, 0}, leaves);
      return 1.1f * s;
    case TreeKind::Bush:
      trees.AddShape(parts.crown, {1.2f * s, 0.8f * s, 1.2f * s}, yaw, foot + Vector3{0, 0.6f * s, 0}, leaves);
      return 1.2f * s;
  }
  return 1;
}

/// Trees on the grass round the pavement, thick near it and thinning out, and in the parks
/// among the blocks.
void AddTrees(SceneryMeshBuilder& trees, const Site& site, Dice& dice, const std::vector<Footprint>& parks,
              std::vector<Footprint>& footprints) {
  constexpr float kNear = SceneryGenerator::kPavementWidth + 3.0f, kFar = SceneryGenerator::kPavementWidth + 48.0f;
  const TreeParts parts;
  const auto plant = [&](float x, float z) {
    static constexpr TreeKind kKinds[] = {TreeKind::Broadleaf, TreeKind::Broadleaf, TreeKind::Conifer,
                                          TreeKind::Conifer,   TreeKind::Poplar,    TreeKind::Bush};
    const TreeKind kind = kKinds[dice.Pick(6)];
    // Sizes are drawn inside AddTree, so the footprint is checked with the largest crown first.
    const Footprint widest = Around(x, z, 3.4f, 3.4f);
    if (site.Outside(widest) < kNear - 3.4f || !Free(footprints, Around(x, z, 1.2f, 1.2f))) return;
    const float radius = AddTree(trees, parts, kind, {x, 0, z}, dice);
    footprints.push_back(Around(x, z, radius, radius));
  };
  const float area = (site.maxX - site.minX + 2 * kFar) * (site.maxZ - site.minZ + 2 * kFar);
  const int tries = static_cast<int>(area / 150.0f);
  for (int i = 0; i < tries; ++i) {
    const float x = dice.Range(site.minX - kFar, site.maxX + kFar), z = dice.Range(site.minZ - kFar, site.maxZ + kFar);
    const float away = site.Outside(x, z);
    if (away < kNear || away > kFar) continue;
    // Fewer the further out, so the open grass shows between the trees and the blocks.
    if (!dice.Chance(1.0f - 0.8f * (away - kNear) / (kFar - kNear))) continue;
    plant(x, z);
  }
  for (const Footprint& park : parks) {
    // A few trees to a park: far out they are a handful of pixels, and every triangle on
    // screen costs memory in a software rasterizer's bins.
    const int count = site.Outside(park) < 100.0f ? 2 + dice.Pick(3) : 1 + dice.Pick(2);
    for (int i = 0; i < count; ++i) {
      plant(dice.Range(park.minX + 3, park.maxX - 3), dice.Range(park.minZ + 3, park.maxZ - 3));
    }
  }
}

}  // namespace

std::uint64_t SceneryGenerator::Seed(int levelIndex) {
  return 0x5CE7E12Aull ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(levelIndex)) * 0x9E3779B97F4A7C15ull);
}

Scenery SceneryGenerator::Generate(const GroundSettings& ground, int levelIndex) {
  const Site site{ground.centerX - ground.width * 0.5f, ground.centerZ - ground.length * 0.5f,
                  ground.centerX + ground.width * 0.5f, ground.centerZ + ground.length * 0.5f};
  Dice dice(Seed(levelIndex));
  Scenery scenery;

  SceneryMeshBuilder pavement;
  AddPavement(pavement, site, dice);

  SceneryMeshBuilder grass;
  const Meadow meadow(dice);
  const float P = kPavementWidth, G = kGrassReach;
  AddGrass(grass, meadow, {site.minX - P, site.minZ - P, site.maxX + P, site.maxZ + P},
           {site.minX - P - G, site.minZ - P - G, site.maxX + P + G, site.maxZ + P + G});

  SceneryMeshBuilder lamps;
  AddLamps(lamps, site, scenery.footprints);

  SceneryMeshBuilder buildings;
  std::vector<Footprint> parks;
  AddBlocks(buildings, site, dice, scenery.footprints, parks);

  SceneryMeshBuilder trees;
  AddTrees(trees, site, dice, parks, scenery.footprints);

  scenery.parts.push_back({"Grass", grass.Finish("scenery grass")});
  scenery.parts.push_back({"Pavement", pavement.Finish("scenery pavement")});
  scenery.parts.push_back({"LampPosts", lamps.Finish("scenery lamp posts")});
  scenery.parts.push_back({"Buildings", buildings.Finish("scenery buildings")});
  scenery.parts.push_back({"Trees", trees.Finish("scenery trees")});
  return scenery;
}
