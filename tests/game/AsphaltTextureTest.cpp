#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "app/GameScenes.h"
#include "level/AsphaltTexture.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/testing/TestWorld.h"

namespace {

constexpr int n = AsphaltTexture::kSize;

/// 0..1 brightness of each texel (its red channel: the picture is grey).
std::vector<float> Shades(const platform::Texture& texture) {
  std::vector<float> shades(static_cast<std::size_t>(texture.width) * texture.height);
  for (std::size_t i = 0; i < shades.size(); ++i) shades[i] = texture.pixels[i * 4] / 255.0f;
  return shades;
}
float At(const std::vector<float>& shades, int x, int y) { return shades[static_cast<std::size_t>(y) * n + x]; }

TEST(AsphaltTexture, IsTheSameEveryRunAndSharedOnce) {
  const platform::Texture a = AsphaltTexture::Make(7), b = AsphaltTexture::Make(7);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_NE(a.pixels, AsphaltTexture::Make(8).pixels) << "the seed chooses the picture";
  const auto shared = AsphaltTexture::Shared();
  ASSERT_TRUE(shared->IsValid());
  EXPECT_EQ(shared->width, n);
  EXPECT_EQ(shared, AsphaltTexture::Shared());
}

// Grain and patches everywhere, a few darker seams, all of it subtle enough that the
// floor's own colour reads; and no edge where the tiles meet.
TEST(AsphaltTexture, IsSubtleGrainWithDarkerSeamsAndTilesWithoutAnEdge) {
  const std::vector<float> shades = Shades(*AsphaltTexture::Shared());
  float sum = 0;
  for (const float s : shades) sum += s;
  const float mean = sum / static_cast<float>(shades.size());
  EXPECT_GT(mean, 0.85f);
  EXPECT_LT(mean, 0.97f);
  EXPECT_GT(*std::min_element(shades.begin(), shades.end()), 0.45f) << "nothing near black";

  // Seams: a row and a column run darker than the rest, most do not.
  auto rowMean = [&](int y) {
    float s = 0;
    for (int x = 0; x < n; ++x) s += At(shades, x, y);
    return s / n;
  };
  auto columnMean = [&](int x) {
    float s = 0;
    for (int y = 0; y < n; ++y) s += At(shades, x, y);
    return s / n;
  };
  int darkRows = 0, darkColumns = 0;
  for (int i = 0; i < n; ++i) {
    darkRows += rowMean(i) < mean * 0.88f;
    darkColumns += columnMean(i) < mean * 0.88f;
  }
  EXPECT_GE(darkRows, 1);
  EXPECT_GE(darkColumns, 1);
  EXPECT_LE(darkRows, 6);
  EXPECT_LE(darkColumns, 6);

  // Across the wrap, texels differ no more than neighbours inside do.
  auto step = [&](int x0, int x1) {
    float d = 0;
    for (int y = 0; y < n; ++y) d += std::abs(At(shades, x0, y) - At(shades, x1, y));
    return d / n;
  };
  float inside = 0;
  for (int x = 1; x < n; ++x) inside += step(x - 1, x);
  inside /= static_cast<float>(n - 1);
  EXPECT_LT(step(n - 1, 0), inside * 1.6f);
}

// The course floor carries the asphalt at a world scale: its top reads the picture once
// every few metres; the barriers and paint keep their vertex colours alone.
TEST(AsphaltTexture, LiesOnTheCourseFloorAtAWorldScale) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  platform::TestWorld world(std::move(config));
  (void)world.engine().LoadSceneAsync(kPlayScene);
  world.RunFrames(2);
  platform::GameObject* ground = world.engine().Find("Ground");
  ASSERT_NE(ground, nullptr);
  const auto* floor = ground->GetComponent<platform::MeshRenderer>();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->texture, AsphaltTexture::Shared());
  const platform::Mesh& mesh = *floor->mesh;
  ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
  int top = 0;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    if (mesh.normals[i].y < 0.9f) continue;
    ++top;
    EXPECT_NEAR(mesh.uv[i].x, mesh.vertices[i].x / AsphaltTexture::kMetresPerTile, 1e-4f);
    EXPECT_NEAR(mesh.uv[i].y, mesh.vertices[i].z / AsphaltTexture::kMetresPerTile, 1e-4f);
  }
  EXPECT_GT(top, 0);
  EXPECT_GE(AsphaltTexture::kMetresPerTile, 4.0f);
  EXPECT_LE(AsphaltTexture::kMetresPerTile, 6.0f);

  const auto& frame = dynamic_cast<platform::NullRenderer&>(world.engine().renderer()).lastFrame();
  int textured = 0;
  for (const auto& draw : frame.opaque) {
    if (!draw.texture) continue;
    ++textured;
    EXPECT_EQ(draw.renderer, floor) << draw.renderer->gameObject().name() << " is textured";
  }
  EXPECT_EQ(textured, 1);
}

}  // namespace
