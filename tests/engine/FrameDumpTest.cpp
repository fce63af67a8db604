/*
 * Tests the frame dump from two sides. A small hand-built frame is written, altered and read back,
 * to show that the file format keeps its values and that the reader refuses frames whose indices
 * or sizes do not fit together. Then a real renderer on a hidden window dumps frames of small
 * scenes, and the loaded result is compared with what the scene contained. In the renderer tests
 * the dump is requested first and written by the next frame run, so the error text and the file
 * are looked at only after that frame.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/device/DeviceServices.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameDumpFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "tests/engine/OffscreenGlWindow.h"

using platform::FrameDump;
using platform::FrameDumpFile;

namespace {

// The process id keeps test processes running side by side from using the same file; within one
// process, each test passes a different name.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("parking-framedump-" + std::to_string(::getpid()) + "-" + name);
}

/// A small frame with one of everything: a mesh drawn twice, a camera into a target and one
/// onto the screen over a backdrop, a texture, the sun's map with a caster, a shadow, a glow
/// and a UI batch showing the target.
FrameDump SmallFrame() {
  // The matrices are marked with different numbers in one element each, so a field read back from
  // the wrong place shows up as a mismatch. Indices are chosen to sit at the edge of what is
  // valid: with one mesh, one target and one texture, 0 is the only index that fits, and the
  // spoilt cases step just past it.
  FrameDump dump;
  dump.screenWidth = 320;
  dump.screenHeight = 200;
  dump.fontWidth = 64;
  dump.fontHeight = 32;
  dump.light = {{0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}};
  dump.sky = {true, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}, 2, 10, 100};
  FrameDump::Mesh& mesh = dump.meshes.emplace_back();
  // Three vertices of twelve floats each. The last two are the texture coordinates, after the four
  // of the colour.
  for (int v = 0; v < 3; ++v) mesh.vertices.insert(mesh.vertices.end(), {float(v), 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0});
  mesh.indices = {0, 1, 2};
  dump.targets.push_back({64, 32});
  // Two by one pixels at four bytes each need exactly these eight bytes, so dropping one makes the
  // texture invalid.
  dump.textures.push_back({2, 1, 4.0f, {1, 2, 3, 4, 5, 6, 7, 8}});
  dump.sunMap.on = true;
  dump.sunMap.size = 512;
  dump.sunMap.viewProjection[0] = 9;
  dump.sunMap.texel = 0.05f;
  dump.sunMap.casters.push_back({0, {10}});
  // Filled in completely before the second camera is added, since growing the list may move its
  // elements and leave this reference dangling.
  FrameDump::Camera& rear = dump.cameras.emplace_back();
  rear.target = 0;
  rear.width = 64;
  rear.height = 32;
  // Texture and shadow flag are left at their defaults here, so the read-back test can check that
  // "no texture" survives as -1.
  rear.opaque.push_back({0, {1}, {2}, {1, 0, 0, 1}});
  // The target is left unset, which reads back as -1 and means the camera draws onto the screen.
  FrameDump::Camera& screen = dump.cameras.emplace_back();
  screen.width = 320;
  screen.height = 200;
  screen.view[15] = 7;
  // The two trailing values are the texture index and the shadowed flag.
  screen.opaque.push_back({0, {3}, {4}, {0, 1, 0, 1}, 0, 1});
  screen.backdrop = 0;
  screen.transparent.push_back({0, {5}, {6}, {0, 0, 1, 0.5f}});
  screen.shadows.push_back({{8}, 0.4f});
  screen.glows.push_back({{1, 2, 3}, 0.5f, {1, 1, 1, 1}});
  FrameDump::UiBatch& ui = dump.ui.emplace_back();
  ui.picture = 0;
  // Three vertices of eight floats, just enough for the run below.
  ui.vertices.assign(3 * 8, 0.5f);
  // Fill 2 shows the batch's picture, here target 0. The run covers three vertices from the start,
  // so a count of 6 would reach past the end.
  ui.runs.push_back({2, true, 0, 3});
  return dump;
}

// Reads the whole file. The braces pick the iterator-range constructor, as stream iterators cannot
// be taken for a list of chars. A file that cannot be opened gives an empty vector.
std::vector<char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters when a shorter version replaces a longer one: without it, the old tail could
// remain and a cut-short file would not be short.
void WriteBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(FrameDumpFile, ReadsBackWhatItWroteAndSkipsSectionsItDoesNotKnow) {
  const std::filesystem::path file = TempFile("round.frame");
  // Write reports failure as text, so an empty string means success.
  ASSERT_EQ(FrameDumpFile::Write(file, SmallFrame()), "");
  // A pass a later game adds (a shadow map) is skipped by this reader.
  std::vector<char> bytes = Bytes(file);
  // A section is a four-letter tag, a four-byte length with the lowest byte first, and that many
  // bytes of content: here a length of 4 followed by 1, 2, 3, 4.
  const char extra[] = {'S', 'H', 'M', 'P', 4, 0, 0, 0, 1, 2, 3, 4};
  bytes.insert(bytes.end(), std::begin(extra), std::end(extra));
  WriteBytes(file, bytes);

  const FrameDumpFile::Load load = FrameDumpFile::Read(file);
  // The frame is already in memory, so the file can go before the first ASSERT that might end the
  // test early.
  std::filesystem::remove(file);
  ASSERT_TRUE(load.dump) << load.error;
  const FrameDump& read = *load.dump;
  // Built afresh as the reference. The floats are compared exactly, because a binary round trip
  // must not change them.
  const FrameDump wrote = SmallFrame();
  EXPECT_EQ(read.screenWidth, 320);
  EXPECT_EQ(read.fontHeight, 32);
  EXPECT_EQ(read.light.sun, wrote.light.sun);
  EXPECT_TRUE(read.sky.on);
  EXPECT_EQ(read.sky.fogEnd, 100);
  ASSERT_EQ(read.meshes.size(), 1u);
  EXPECT_EQ(read.meshes[0].vertices, wrote.meshes[0].vertices);
  EXPECT_EQ(read.meshes[0].indices, wrote.meshes[0].indices);
  ASSERT_EQ(read.cameras.size(), 2u);
  EXPECT_EQ(read.cameras[0].target, 0);
  EXPECT_EQ(read.cameras[1].target, -1);
  EXPECT_EQ(read.cameras[1].view, wrote.cameras[1].view);
  ASSERT_EQ(read.cameras[1].transparent.size(), 1u);
  EXPECT_EQ(read.cameras[1].transparent[0].normal, wrote.cameras[1].transparent[0].normal);
  EXPECT_EQ(read.cameras[1].transparent[0].tint, wrote.cameras[1].transparent[0].tint);
  EXPECT_EQ(read.cameras[0].backdrop, -1);
  EXPECT_EQ(read.cameras[1].backdrop, 0);
  EXPECT_EQ(read.cameras[1].opaque[0].texture, 0);
  EXPECT_EQ(read.cameras[1].opaque[0].shadowed, 1u);
  EXPECT_EQ(read.cameras[0].opaque[0].texture, -1);
  ASSERT_EQ(read.textures.size(), 1u);
  EXPECT_EQ(read.textures[0].width, 2);
  EXPECT_EQ(read.textures[0].anisotropy, 4.0f);
  EXPECT_EQ(read.textures[0].pixels, wrote.textures[0].pixels);
  EXPECT_TRUE(read.sunMap.on);
  EXPECT_EQ(read.sunMap.size, 512);
  EXPECT_EQ(read.sunMap.viewProjection, wrote.sunMap.viewProjection);
  EXPECT_EQ(read.sunMap.texel, 0.05f);
  ASSERT_EQ(read.sunMap.casters.size(), 1u);
  EXPECT_EQ(read.sunMap.casters[0].model, wrote.sunMap.casters[0].model);
  ASSERT_EQ(read.cameras[1].shadows.size(), 1u);
  EXPECT_EQ(read.cameras[1].shadows[0].strength, 0.4f);
  ASSERT_EQ(read.cameras[1].glows.size(), 1u);
  EXPECT_EQ(read.cameras[1].glows[0].centre, wrote.cameras[1].glows[0].centre);
  ASSERT_EQ(read.ui.size(), 1u);
  EXPECT_EQ(read.ui[0].picture, 0);
  ASSERT_EQ(read.ui[0].runs.size(), 1u);
  EXPECT_EQ(read.ui[0].runs[0].fill, 2u);
  EXPECT_TRUE(read.ui[0].runs[0].blend);
}

// One way to break a good frame. The text serves both as the label of a failing case and as the
// words the reader's error must contain, so changing an error message means changing it here too.
struct Spoilt {
  const char* what;
  void (*spoil)(FrameDump&);
};

// Writing succeeds even for the spoilt frames, so it is the reader that must catch them. The cases
// cover indices one or more past the end, a count too large for its buffer, and sizes that are
// zero, negative or huge.
TEST(FrameDumpFile, RefusesAFrameItCouldNotDrawSafely) {
  // Each would have the replay read past a buffer or bind what is not there.
  const std::vector<Spoilt> cases{
      {"a draw of a mesh not in the file", [](FrameDump& d) { d.cameras[1].opaque[0].mesh = 1; }},
      {"a mesh index past its vertices", [](FrameDump& d) { d.meshes[0].indices[2] = 3; }},
      {"a camera's target", [](FrameDump& d) { d.cameras[0].target = 1; }},
      {"a UI picture's target", [](FrameDump& d) { d.ui[0].picture = 2; }},
      {"a UI run", [](FrameDump& d) { d.ui[0].runs[0].count = 6; }},
      {"a UI run", [](FrameDump& d) { d.ui[0].runs[0].fill = 3; }},
      {"a draw's texture", [](FrameDump& d) { d.cameras[1].opaque[0].texture = 1; }},
      {"a texture's pixels", [](FrameDump& d) { d.textures[0].pixels.pop_back(); }},
      {"a caster of a mesh not in the file", [](FrameDump& d) { d.sunMap.casters[0].mesh = 1; }},
      {"the sun map's size", [](FrameDump& d) { d.sunMap.size = 0; }},
      {"a target's size", [](FrameDump& d) { d.targets[0].width = -4; }},
      {"a target's size", [](FrameDump& d) { d.targets[0].height = 1 << 20; }},
      {"a mesh's vertex size", [](FrameDump& d) { d.meshes[0].floatsPerVertex = 1u << 31; }},
      {"a camera's backdrop", [](FrameDump& d) { d.cameras[1].backdrop = 1; }},
  };
  const std::filesystem::path file = TempFile("spoilt.frame");
  for (const Spoilt& c : cases) {
    // Each case starts from a fresh good frame, so the one fault put in is the only reason to
    // refuse it.
    FrameDump dump = SmallFrame();
    c.spoil(dump);
    ASSERT_EQ(FrameDumpFile::Write(file, dump), "");
    const FrameDumpFile::Load load = FrameDumpFile::Read(file);
    EXPECT_FALSE(load.dump) << c.what;
    EXPECT_NE(load.error.find(c.what), std::string::npos) << load.error;
  }

  // Cut short, or not a frame at all.
  ASSERT_EQ(FrameDumpFile::Write(file, SmallFrame()), "");
  std::vector<char> bytes = Bytes(file);
  // Two cuts stop close to the start of the file, and the third drops only the last five bytes, so
  // the final section is incomplete. The length must not exceed the file's, since it is used as an
  // iterator offset.
  for (const std::size_t keep : {std::size_t{20}, bytes.size() - 5, std::size_t{3}}) {
    WriteBytes(file, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)));
    EXPECT_FALSE(FrameDumpFile::Read(file).dump) << "kept " << keep << " bytes";
  }
  // Removed before the last check on purpose: the same path now stands for a file that does not
  // exist.
  std::filesystem::remove(file);
  EXPECT_NE(FrameDumpFile::Read(file).error.find("cannot read"), std::string::npos);
}

/// The GL renderer's dump of a real frame, on the shared hidden window.
class GlFrameDumpTest : public ::testing::Test {
 protected:
  // The window is opened once and shared by the tests of this suite. Each test's world is
  // destroyed with its fixture, before the suite closes the window.
  static void SetUpTestSuite() { window_.Open(160, 120); }
  static void TearDownTestSuite() { window_.Close(); }
  void SetUp() override {
    // Without a window there is nothing to draw on, so the test is skipped with the reason rather
    // than failed.
    if (!window_) GTEST_SKIP() << window_.skipReason();
    window_->UpdateScreen(engine.screen());
    auto created = platform::GlRenderer::Create(false);
    ASSERT_TRUE(created.renderer) << created.error;
    // Keep the plain pointer before ownership moves to the engine on the next line; afterwards the
    // created result no longer holds the renderer.
    renderer = created.renderer.get();
    (void)engine.SetRenderer(std::move(created.renderer));
  }

  static inline platform::OffscreenGlWindow window_;
  platform::TestWorld world;
  // Refers into the world, so the world must be declared above it to be constructed first.
  platform::Engine& engine = world.engine();
  // Not owned here: it is valid only while the engine keeps the renderer it was given.
  platform::GlRenderer* renderer = nullptr;
};

TEST_F(GlFrameDumpTest, HoldsEachMeshOnceEveryCamerasDrawsAndTheUiShowingTheRearView) {
  // Both objects point at this same mesh, which is what lets the test tell one stored mesh with
  // two draws from two stored copies.
  const auto box = std::make_shared<const platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
  for (const float x : {-1.0f, 1.0f}) {
    platform::GameObject& object = engine.CreateObject("Box");
    object.transform().SetPosition({x, 0, 4});
    object.AddComponent<platform::MeshRenderer>().mesh = box;
  }
  auto texture = std::make_shared<platform::RenderTexture>(64, 32, "RearView");
  platform::GameObject& rearObject = engine.CreateObject("Rear");
  auto& rear = rearObject.AddComponent<platform::Camera>();
  rear.targetTexture = texture;
  engine.CreateObject("Main").AddComponent<platform::Camera>();
  platform::UiFactory ui(engine);
  platform::GameObject& canvas = ui.Canvas("Canvas", 0);
  // The panel shows the texture the rear camera draws into, which is the link the dump has to
  // preserve.
  ui.Panel(canvas, "RearView", {0, 0}, {0, 0}, {40, 40}, platform::Color::white()).renderTexture = texture;

  engine.RunFrame();  // the target exists from here on
  const std::filesystem::path file = TempFile("gl.frame");
  // Only asks for the dump; the frame run next writes it.
  renderer->DumpNextFrame(file);
  engine.RunFrame();
  ASSERT_EQ(renderer->frameDumpError(), "");
  const FrameDumpFile::Load load = FrameDumpFile::Read(file);
  // Removing the file here also sets up the last check: if it exists again after another frame,
  // that frame was dumped too.
  std::filesystem::remove(file);
  ASSERT_TRUE(load.dump) << load.error;
  const FrameDump& dump = *load.dump;

  EXPECT_EQ(dump.screenWidth, engine.screen().width);
  ASSERT_EQ(dump.meshes.size(), 1u) << "a mesh two renderers share is written once";
  EXPECT_EQ(dump.meshes[0].indices.size(), box->indices.size());
  // The dump stores a flat list of floats, so its length is the number of vertices times the
  // floats for each.
  EXPECT_EQ(dump.meshes[0].vertices.size(), box->vertices.size() * dump.meshes[0].floatsPerVertex);
  ASSERT_EQ(dump.cameras.size(), 2u);
  // The render texture's camera draws first, into the one target.
  EXPECT_EQ(dump.cameras[0].target, 0);
  EXPECT_EQ(dump.cameras[1].target, -1);
  ASSERT_EQ(dump.targets.size(), 1u);
  EXPECT_EQ(dump.targets[0].width, 64);
  int meshDraws = 0;
  for (const FrameDump::Camera& camera : dump.cameras) {
    ASSERT_EQ(camera.opaque.size(), 2u);
    // Each box where it stands: the model's move column.
    EXPECT_FLOAT_EQ(camera.opaque[0].model[12] * camera.opaque[1].model[12], -1.0f);
    EXPECT_FLOAT_EQ(camera.opaque[0].model[14], 4.0f);
    meshDraws += static_cast<int>(camera.opaque.size() + camera.transparent.size());
  }
  // Compared before another frame is run, while the renderer's figures still belong to the dumped
  // one. Two cameras drawing two boxes give 4 opaque draws.
  EXPECT_EQ(meshDraws, renderer->stats().drawCalls);
  bool showsRearView = false;
  for (const FrameDump::UiBatch& batch : dump.ui) {
    // Fill 2 alone says only that a picture is shown; the batch must also name target 0, the one
    // the rear camera drew into.
    for (const FrameDump::UiRun& run : batch.runs) showsRearView |= run.fill == 2 && batch.picture == 0;
  }
  EXPECT_TRUE(showsRearView) << "the UI's picture is not tied to the rear view's target";

  // Only the frame asked for is written.
  engine.RunFrame();
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The frame the game draws outdoors: the sun's map with its casters, a textured floor that
// reads it, and a camera showing a still in place of the sky; each texture's pixels once, as
// they went up under the device's limit.
TEST_F(GlFrameDumpTest, HoldsTheSunsMapTheTexturesAsUploadedAndTheBackdrop) {
  // With this limit the 8 by 8 texture below goes up as 4 by 4, which lets the test tell uploaded
  // pixels from the originals. It is set before the first frame and put back to 0 at the end.
  engine.device().SetGlobalTextureLimit(1);
  auto floorMesh = std::make_shared<platform::Mesh>(platform::MeshShapes::Box({6, 0.1f, 6}));
  // One coordinate for each vertex, all the same, so looking at the first vertex of a floor is
  // enough to recognise it later.
  floorMesh->uv.assign(floorMesh->vertices.size(), core::Vector2{0.5f, 0.5f});
  auto picture = std::make_shared<platform::Texture>();
  picture->width = picture->height = 8;
  // Every byte is 200, so the pixels keep that value when the picture is made smaller.
  picture->pixels.assign(8 * 8 * 4, 200);
  std::shared_ptr<const platform::Texture> texture = picture;
  for (const float x : {-1.0f, 1.0f}) {
    platform::GameObject& floorObject = engine.CreateObject("Floor");
    floorObject.transform().SetPosition({x, -1, 5});
    auto& floor = floorObject.AddComponent<platform::MeshRenderer>();
    floor.mesh = floorMesh;
    floor.texture = texture;
    // The floors only receive shade, which leaves the box as the single caster.
    floor.castShadows = false;
  }
  platform::GameObject& box = engine.CreateObject("Box");
  box.transform().SetPosition({0, 0, 5});
  box.AddComponent<platform::MeshRenderer>().mesh =
      std::make_shared<const platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
  auto& camera = engine.CreateObject("Main").AddComponent<platform::Camera>();
  auto still = std::make_shared<platform::RenderTexture>(32, 16, "Still");
  // A render texture used as the still behind the scene, so the dump should list it among its
  // targets and refer to it by index.
  camera.backgroundTexture = still;
  // Created after the main camera, yet expected first in the dump: cameras that draw into a
  // texture come before the screen, whatever order they were created in.
  auto& rear = engine.CreateObject("Rear").AddComponent<platform::Camera>();
  rear.targetTexture = std::make_shared<platform::RenderTexture>(32, 16, "RearView");
  // Turned off for this camera only, so the same objects must be marked as shaded in one camera's
  // draws and unshaded in the other's.
  rear.receiveShadows = false;

  const std::filesystem::path file = TempFile("outdoors.frame");
  renderer->DumpNextFrame(file);
  engine.RunFrame();
  ASSERT_EQ(renderer->frameDumpError(), "");
  const FrameDumpFile::Load load = FrameDumpFile::Read(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(load.dump) << load.error;
  const FrameDump& dump = *load.dump;

  ASSERT_TRUE(dump.sunMap.on);
  EXPECT_EQ(dump.sunMap.size, renderer->shadowMap().size());
  ASSERT_EQ(dump.sunMap.casters.size(), 1u) << "the box casts; the floors do not";
  EXPECT_FLOAT_EQ(dump.sunMap.casters[0].model[14], 5.0f);
  ASSERT_EQ(dump.textures.size(), 1u) << "a texture two floors share is written once";
  EXPECT_EQ(dump.textures[0].width, 4) << "at the size it went up under the limit";
  // Four by four pixels of four bytes make 64 bytes; the original picture had 256.
  EXPECT_EQ(dump.textures[0].pixels.size(), 4u * 4u * 4u);
  EXPECT_EQ(dump.textures[0].pixels[0], 200);
  ASSERT_EQ(dump.cameras.size(), 2u);
  for (const FrameDump::MeshDraw& draw : dump.cameras[0].opaque) {
    EXPECT_EQ(draw.shadowed, 0u) << "the rear view does without the sun's shade";
  }
  const FrameDump::Camera& main = dump.cameras[1];
  // Two floors and the box.
  ASSERT_EQ(main.opaque.size(), 3u);
  int textured = 0, shadowed = 0;
  for (const FrameDump::MeshDraw& draw : main.opaque) {
    textured += draw.texture == 0 ? 1 : 0;
    // The flag is 0 or 1, so the sum counts the draws that read the map: both floors and the box
    // give 3.
    shadowed += static_cast<int>(draw.shadowed);
    const FrameDump::Mesh& mesh = dump.meshes[draw.mesh];
    if (draw.texture == 0) {
      // Float 10 of the first vertex is its first texture coordinate, set to 0.5 on the floor mesh
      // above.
      EXPECT_FLOAT_EQ(mesh.vertices[10], 0.5f) << "its texture coordinates follow its colour";
    }
  }
  EXPECT_EQ(textured, 2);
  EXPECT_EQ(shadowed, 3) << "everything on the map reads it";
  EXPECT_TRUE(main.shadows.empty()) << "no blob shadows under the map";
  // This has to stop the test on -1, because the cast below would turn it into an enormous index.
  ASSERT_GE(main.backdrop, 0);
  EXPECT_EQ(dump.targets[static_cast<std::size_t>(main.backdrop)].width, 32);
  engine.device().SetGlobalTextureLimit(0);
}

}  // namespace
