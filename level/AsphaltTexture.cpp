/*
 * Builds a square grey picture as an array of brightness factors, then converts it to four-byte
 * pixels. Seeded hashing supplies all the randomness: a base of patches and grain is laid first,
 * and seams and cracks then multiply it darker, so the base has to be filled before them. Lattice
 * lookups and texel writes both wrap at the edges, which lets copies sit side by side without a
 * visible join. A separate step gives floor meshes the coordinates that repeat the picture at a
 * fixed size in metres.
 */
#include "level/AsphaltTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::uint32_t kSharedSeed = 0x61737068u;  // "asph"
constexpr int kPatchCells = 8;                      // soft patches: this many a side
constexpr float kGrain = 0.07f;                     // texel to texel, either way
constexpr float kPatch = 0.05f;                     // patch to patch, either way
constexpr float kBase = 0.93f;                      // the average, under the tint
constexpr float kSeamDark = 0.75f;                  // a tar seam's middle, times the asphalt
constexpr float kCrackDark = 0.86f;                 // a crack, times the asphalt
constexpr int kCracks = 3;
constexpr int kCrackSteps = 220;

// Each step can be undone, so different inputs never share a result; zero stays zero.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

/// -1..1 from a lattice point, the same for the same point and seed.
float Noise(std::uint32_t seed, int x, int y) {
  const std::uint32_t h = Hash(
      seed ^ Hash(static_cast<std::uint32_t>(x) * 0x9e3779b9u ^ Hash(static_cast<std::uint32_t>(y) + 0x632be5abu)));
  // Only the low 16 bits count: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// The remainder of a negative number is negative in C++, hence the second pass: -1 gives -1, then
// 255, where a plain % would index outside the picture.
int Wrap(int v) { return ((v % AsphaltTexture::kSize) + AsphaltTexture::kSize) % AsphaltTexture::kSize; }

/// Smooth noise over a lattice of `cells` a side that wraps, so the picture tiles.
float Patches(std::uint32_t seed, float x, float y, int cells) {
  const float step = static_cast<float>(AsphaltTexture::kSize) / static_cast<float>(cells);
  const float fx = x / step, fy = y / step;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  // Smoothstep weights flatten out at lattice points, so cell borders show no crease.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  // With 8 cells, x = 255 lies in cell 7, whose right neighbour 8 wraps to 0, the value the left
  // edge starts from.
  auto at = [&](int cx, int cy) { return Noise(seed, ((cx % cells) + cells) % cells, ((cy % cells) + cells) % cells); };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

}  // namespace

platform::Texture AsphaltTexture::Make(std::uint32_t seed) {
  constexpr int n = kSize;
  std::vector<float> shade(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float patch = Patches(seed, static_cast<float>(x), static_cast<float>(y), kPatchCells);
      const float grain = Noise(seed + 1, x, y);
      // Ranges from 0.81 to 1.05, so the brightest texels need the clamp applied below.
      shade[static_cast<std::size_t>(y) * n + x] = kBase + patch * kPatch + grain * kGrain;
    }
  }
  // Darkening accumulates: where two seam middles cross, the asphalt is multiplied by 0.75 twice,
  // about 0.56.
  auto darken = [&](int x, int y, float by) {
    float& s = shade[static_cast<std::size_t>(Wrap(y)) * n + Wrap(x)];
    s = std::min(s, s * by);
  };
  // Two tar seams where the asphalt was laid in strips, one each way, wandering a little.
  const int seamRow = static_cast<int>(Hash(seed + 2) % n), seamColumn = static_cast<int>(Hash(seed + 3) % n);
  for (int i = 0; i < n; ++i) {
    const int wobbleA = static_cast<int>(std::lround(Patches(seed + 4, static_cast<float>(i), 0, 16) * 1.5f));
    const int wobbleB = static_cast<int>(std::lround(Patches(seed + 5, static_cast<float>(i), 0, 16) * 1.5f));
    for (int w = -1; w <= 1; ++w) {
      const float by = w == 0 ? kSeamDark : (1 + kSeamDark) * 0.5f;
      darken(i, seamRow + wobbleA + w, by);
      darken(seamColumn + wobbleB + w, i, by);
    }
  }
  // Hairline cracks: short wandering walks.
  for (int c = 0; c < kCracks; ++c) {
    // Seed offsets 10, 20, 30 and 40 keep the random streams apart only while there are at most
    // ten cracks.
    float x = static_cast<float>(Hash(seed + 10 + c) % n), y = static_cast<float>(Hash(seed + 20 + c) % n);
    float heading = static_cast<float>(Hash(seed + 30 + c) % 628) / 100.0f;
    for (int step = 0; step < kCrackSteps; ++step) {
      // Turns by up to half a radian per one-texel step; a walk that leaves one edge carries on
      // from the opposite one.
      heading += Noise(seed + 40 + c, step, 0) * 0.5f;
      x += std::cos(heading);
      y += std::sin(heading);
      darken(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), kCrackDark);
    }
  }

  platform::Texture texture;
  texture.name = "Asphalt";
  texture.width = texture.height = n;
  texture.pixels.resize(static_cast<std::size_t>(n) * n * 4);
  for (std::size_t i = 0; i < shade.size(); ++i) {
    // A touch warmer in the light patches, as worn asphalt is.
    const float s = std::clamp(shade[i], 0.0f, 1.0f);
    texture.pixels[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(s * 255));
    texture.pixels[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(s * 253));
    texture.pixels[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(s * 250));
    texture.pixels[i * 4 + 3] = 255;
  }
  return texture;
}

std::shared_ptr<const platform::Texture> AsphaltTexture::Shared() {
  // Built once, on the first call; later callers share the same read-only picture.
  static const std::shared_ptr<const platform::Texture> shared =
      std::make_shared<const platform::Texture>(Make(kSharedSeed));
  return shared;
}

void AsphaltTexture::MapFloor(platform::Mesh& mesh) {
  mesh.uv.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const core::Vector3& p = mesh.vertices[i];
    // A vertex without a normal is treated as facing up.
    const core::Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : core::Vector3{0, 1, 0};
    const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    // Projects along the normal's largest axis, ties going to the top view, so steep sides aren't
    // stretched.
    core::Vector2 metres = ay >= ax && ay >= az ? core::Vector2{p.x, p.z}
                           : ax >= az           ? core::Vector2{p.z, p.y}
                                                : core::Vector2{p.x, p.y};
    mesh.uv[i] = {metres.x / kMetresPerTile, metres.y / kMetresPerTile};
  }
}
