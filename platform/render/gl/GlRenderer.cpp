/*
 * Turns the engine's scene into GL draw calls, one frame per `Render`. `Init` first builds the
 * shader programs and stores their uniform locations. `Render` then lets the builder fill
 * `frame_`, looks up the GPU mesh and texture of every draw, and draws the shadow map, the cameras
 * and the UI in that order. The passes share `frame_` and the entry and texture lists beside it,
 * and camera and shadow passes pick from them by index, so the lists must stay in step. GL state
 * carries over from pass to pass, so each one sets or restores what the next relies on.
 */
#include "platform/render/gl/GlRenderer.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Matrix4x4.h"
#include "platform/Engine.h"
#include "platform/device/DeviceServices.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShadowQuality.h"
#include "platform/render/gl/GlFrameDump.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlUiPainter.h"

namespace platform {
namespace {

using core::Matrix4x4;
using core::Vector3;

// At 60 frames a second this is one sweep of the caches every 10 seconds.
constexpr int kPruneEveryFrames = 600;

// The inverse transpose keeps normals perpendicular to their surface under uneven scaling. A model
// stretched by 2 along x gets its normals' x multiplied by 0.5, where the model matrix itself
// would tilt them the wrong way.
Matrix4x4 NormalMatrix(const Matrix4x4& model) { return model.inverse().transpose(); }

// A flat 2 by 2 square on the ground plane, shared by the sky, the blob shadows and the glows.
// Those draws run with culling off, so its winding does not matter to them.
std::shared_ptr<const Mesh> MakeQuad() {
  auto quad = std::make_shared<Mesh>();
  quad->name = "GlQuad";
  quad->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
  quad->normals.assign(4, Vector3{0, 1, 0});
  quad->indices = {0, 1, 2, 0, 2, 3};
  quad->RecalculateBounds();
  return quad;
}

}  // namespace

// The constructor is private, hence the plain `new`. When `Init` fails, the half-built renderer is
// destroyed on return and only the error reaches the caller.
GlRenderer::CreateResult GlRenderer::Create(bool gles, const std::filesystem::path& font) {
  CreateResult result;
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  if (!renderer->Init(gles, font, result.error)) return result;
  result.renderer = std::move(renderer);
  return result;
}

GlRenderer::GlRenderer() {
  // A mesh the GL cache refuses is left out of the frame, its shadow too.
  builder_.canDraw = [this](const std::shared_ptr<const Mesh>& mesh) { return meshes_.Get(mesh) != nullptr; };
}

GlRenderer::~GlRenderer() = default;

// Stops at the first failure with the reason in `error`; programs built before it stay in the
// object, which `Create` then throws away.
bool GlRenderer::Init(bool gles, const std::filesystem::path& font, std::string& error) {
  if (!gl::Loaded()) {
    error = "[Render] no GL context is current; open the window first";
    return false;
  }
  // The loop index is the bit set itself: 0 is plain, 1 textured, 2 shadowed and 3 both.
  // `DrawMeshes` computes the same number to choose a program, so the bits must mean the same in
  // both places.
  for (int variant = 0; variant < 4; ++variant) {
    MeshProgram& mesh = meshPrograms_[variant];
    const std::string defines = std::string(variant & kTextured ? "#define TEXTURED\n" : "") +
                                (variant & kShadowed ? "#define SHADOWED\n" : "");
    if (!mesh.program.Build(defines + gl_shaders::kMeshVertex, defines + gl_shaders::kMeshFragment, gles, error)) {
      return false;
    }
    const GlProgram& p = mesh.program;
    mesh.model = p.Uniform("uModel");
    mesh.normal = p.Uniform("uNormal");
    mesh.viewProjection = p.Uniform("uViewProjection");
    mesh.tint = p.Uniform("uTint");
    mesh.towardsSun = p.Uniform("uTowardsSun");
    mesh.sun = p.Uniform("uSun");
    mesh.ambient = p.Uniform("uAmbient");
    mesh.eye = p.Uniform("uEye");
    mesh.fogColor = p.Uniform("uFogColor");
    mesh.fogRange = p.Uniform("uFogRange");
    mesh.shadowViewProjection = p.Uniform("uShadowViewProjection");
    mesh.shadowOffset = p.Uniform("uShadowOffset");
    p.Use();
    // Sampler units belong to the program, so setting them once while it is in use is enough. A
    // variant without one of the samplers has location -1, which GL ignores.
    gl::Uniform1i(p.Uniform("uTexture"), kPictureUnit);
    gl::Uniform1i(p.Uniform("uShadowMap"), kShadowUnit);
  }
  gl::UseProgram(0);
  if (!shadowProgram_.Build(gl_shaders::kShadowVertex, gl_shaders::kShadowFragment, gles, error)) return false;
  shadowModel_ = shadowProgram_.Uniform("uModel");
  shadowViewProjection_ = shadowProgram_.Uniform("uViewProjection");
  if (!blobProgram_.Build(gl_shaders::kBlobVertex, gl_shaders::kBlobFragment, gles, error)) return false;
  blobModel_ = blobProgram_.Uniform("uModel");
  blobViewProjection_ = blobProgram_.Uniform("uViewProjection");
  blobStrength_ = blobProgram_.Uniform("uStrength");
  blobEye_ = blobProgram_.Uniform("uEye");
  blobFogRange_ = blobProgram_.Uniform("uFogRange");
  if (!glowProgram_.Build(gl_shaders::kGlowVertex, gl_shaders::kGlowFragment, gles, error)) return false;
  glowCentre_ = glowProgram_.Uniform("uCentre");
  glowSize_ = glowProgram_.Uniform("uSize");
  glowProjection_ = glowProgram_.Uniform("uProjection");
  glowColor_ = glowProgram_.Uniform("uColor");
  glowFogRange_ = glowProgram_.Uniform("uFogRange");
  if (!skyProgram_.Build(gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, gles, error)) return false;
  skyScreenToDirection_ = skyProgram_.Uniform("uScreenToDirection");
  skyZenith_ = skyProgram_.Uniform("uZenith");
  skyHorizon_ = skyProgram_.Uniform("uHorizon");
  skySunColor_ = skyProgram_.Uniform("uSunColor");
  skyTowardsSun_ = skyProgram_.Uniform("uTowardsSun");
  skySunCos_ = skyProgram_.Uniform("uSunCos");
  if (!ui_.Init(gles, error)) return false;
  if (!font_.Load(font, error)) return false;
  quad_ = MakeQuad();
  // Only the UI's programs now; the meshes' are warmed when a scene that draws meshes is
  // built (PrepareScene): a first start compiles every variant, and the boot screen, which
  // draws only its UI, should not wait for that.
  WarmUpUi();
  return true;
}

void GlRenderer::Render(Engine& engine, float interpolationAlpha) {
  // Counts gather in `drawn_` and are copied to `stats_` at the end, so `stats()` gives whole
  // frames only.
  drawn_ = RenderStats{};
  drawn_.frames = stats_.frames + 1;
  glDrawCalls_ = 0;
  // The device's texture limit can change while the game runs (the boot scene sets it).
  builder_.shadowMapSupported = FollowTextureLimit(engine.device().globalTextureLimit());
  UploadScene(engine);
  builder_.Build(engine, interpolationAlpha, lighting, frame_);
  // Fills both lists with one element per draw, null or 0 included, so that index i means the same
  // draw in all three. The entry pointers stay good for the whole frame because uploads do not
  // move entries and pruning waits until the drawing is over.
  auto entriesOf = [this](const std::vector<RenderFrame::MeshDraw>& draws, std::vector<const GlMeshCache::Entry*>& out,
                          std::vector<GLuint>& pictures) {
    out.clear();
    pictures.clear();
    for (const RenderFrame::MeshDraw& draw : draws) {
      out.push_back(meshes_.Get(draw.renderer->mesh));
      pictures.push_back(draw.texture ? textures_.Get(draw.renderer->texture) : 0);
    }
  };
  entriesOf(frame_.opaque, opaqueEntries_, opaqueTextures_);
  entriesOf(frame_.transparent, transparentEntries_, transparentTextures_);

  gl::FrontFace(GL_CW);  // the game's front faces wind clockwise on screen
  gl::CullFace(GL_BACK);
  // The sun's map first: switching framebuffers between the screen's clear and its first
  // camera would make a software driver store the cleared screen and load it back.
  if (frame_.shadowMap.on) DrawShadowMap();

  // Every frame starts from a cleared screen: with no camera on it (the menu) nothing else
  // would clear it, and the UI's soft edges would pile up frame on frame.
  const Screen& screen = engine.screen();
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, screen.width, screen.height);
  gl::Disable(GL_SCISSOR_TEST);
  gl::ClearColor(0, 0, 0, 1);
  // A clear obeys the depth mask and the scissor box, so both are reset before it; otherwise the
  // depth buffer or part of the screen could keep the last frame.
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const RenderFrame::CameraPass& pass : frame_.cameras) DrawCamera(pass);

  // The UI, over everything on the screen.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, screen.width, screen.height);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<GlUiBatch::Flushed> flushed;
  // `capture` points at a local vector, so it must be set back to null before this method returns.
  ui_.capture = dumpFile_.empty() ? nullptr : &flushed;
  ui_.Begin(screen.width, screen.height, font_.texture());
  GlUiPainter painter(ui_, font_);
  // Runs one step past the last canvas so that the GUI can also come on top of them all. With 3
  // canvases and `canvasesUnderGui` 1 the order is canvas 0, GUI, canvases 1 and 2; with 3, the
  // GUI is painted at c = 3, just before the break.
  for (std::size_t c = 0; c <= frame_.canvases.size(); ++c) {
    if (c == frame_.canvasesUnderGui) {
      for (const RenderFrame::UiDraw& draw : frame_.gui) painter.Paint(draw);
      ui_.Flush();
    }
    if (c == frame_.canvases.size()) break;
    for (const RenderFrame::UiDraw& draw : frame_.canvases[c].draws) painter.Paint(draw);
    ui_.Flush();
  }
  glDrawCalls_ += ui_.drawCalls();
  gl::Disable(GL_BLEND);
  if (ui_.capture) {
    ui_.capture = nullptr;
    dumpError_ =
        GlFrameDump::Write(dumpFile_, frame_, lighting, screen.width, screen.height, font_, textures_, flushed);
    // Clearing the path makes the dump a single one, whether or not the write succeeded.
    dumpFile_.clear();
  }

  // Must come after the last draw: pruning may delete entries that the frame's lists still point
  // to. The lists are refilled before they are next read.
  if (drawn_.frames % kPruneEveryFrames == 0) {
    meshes_.Prune();
    textures_.Prune();
  }
  stats_ = drawn_;
}

bool GlRenderer::FollowTextureLimit(int textureLimit) {
  font_.SetTextureLimit(textureLimit);
  textures_.SetTextureLimit(textureLimit);
  // The map is made (or remade smaller) before the frame is built, so a driver that
  // refuses it turns this very frame to blob shadows.
  const int mapSize = ShadowQuality::MapSize(textureLimit);
  if (mapSize == 0) shadowMap_.Release();  // a device short of memory gets it back
  // With a size of 0 `Prepare` is not called, and the false result makes the builder go without a
  // shadow map.
  return mapSize > 0 && shadowMap_.Prepare(mapSize);
}

// Draws the list elements named by `picked`, in that order. `DrawCamera` must have set the
// per-camera uniforms of all four variants beforehand, since only the per-mesh ones are set here.
void GlRenderer::DrawMeshes(const std::vector<RenderFrame::MeshDraw>& draws,
                            const std::vector<const GlMeshCache::Entry*>& entries, const std::vector<GLuint>& textures,
                            const std::vector<std::uint32_t>& picked, bool readsShadowMap) {
  GLuint bound = 0;
  // No variant is -1, so the first mesh always selects its program; later ones switch only when
  // the variant changes.
  int inUse = -1;
  gl::ActiveTexture(GL_TEXTURE0 + kPictureUnit);
  for (const std::uint32_t i : picked) {
    const GlMeshCache::Entry* entry = entries[i];
    if (!entry) continue;
    const RenderFrame::MeshDraw& draw = draws[i];
    // A textured mesh inside the shadow map gives 1 | 2 = 3. For a camera that takes no shadows
    // the same mesh gives 1.
    const int variant = (textures[i] ? kTextured : 0) | (readsShadowMap && draw.inShadowMap ? kShadowed : 0);
    const MeshProgram& mesh = meshPrograms_[variant];
    if (variant != inUse) {
      inUse = variant;
      mesh.program.Use();
    }
    if (textures[i] && textures[i] != bound) {
      bound = textures[i];
      gl::BindTexture(GL_TEXTURE_2D, bound);
    }
    gl::UniformMatrix4fv(mesh.model, 1, GL_FALSE, draw.model.data());
    gl::UniformMatrix4fv(mesh.normal, 1, GL_FALSE, NormalMatrix(draw.model).data());
    gl::Uniform4f(mesh.tint, draw.tint.r, draw.tint.g, draw.tint.b, draw.tint.a);
    gl::BindVertexArray(entry->vao);
    // The null pointer is an offset of 0 into the index buffer recorded in the vertex array.
    gl::DrawElements(GL_TRIANGLES, entry->indexCount, GL_UNSIGNED_INT, nullptr);
    // `drawCalls` counts camera meshes only, while `glDrawCalls_` also takes in shadows, sky,
    // glows and UI batches.
    ++drawn_.drawCalls;
    ++glDrawCalls_;
    drawn_.triangles += draw.triangles;
  }
}

// Draws one camera from back to front in kind: clear, backdrop or sky, opaque meshes, blob
// shadows, see-through meshes, glows. The blended kinds come after the opaque ones because they
// are tested against the depth those leave behind.
void GlRenderer::DrawCamera(const RenderFrame::CameraPass& pass) {
  GLuint framebuffer = 0;
  if (pass.target) {
    GlRenderTarget* target = GlRenderTarget::For(*pass.target);
    // A camera whose target cannot be made is skipped before it is counted, while one with an
    // empty viewport is counted but draws nothing.
    if (!target) return;
    framebuffer = target->framebuffer();
  }
  ++drawn_.camerasDrawn;
  if (pass.target) ++drawn_.textureTargets;
  if (pass.width <= 0 || pass.height <= 0) return;

  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl::Viewport(pass.x, pass.y, pass.width, pass.height);
  // Only this camera's part of the target is cleared, so side-by-side views keep each other.
  gl::Enable(GL_SCISSOR_TEST);
  // GL clears ignore the viewport, so it is the scissor box that limits them.
  gl::Scissor(pass.x, pass.y, pass.width, pass.height);
  const Color& background = pass.background;
  gl::ClearColor(background.r, background.g, background.b, background.a);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::Disable(GL_SCISSOR_TEST);

  const Matrix4x4 viewProjection = pass.projection * pass.view;
  // May be null, in which case the sky, blob shadows and glows are left out and the meshes are
  // still drawn.
  const GlMeshCache::Entry* quad = meshes_.Get(quad_);
  const RenderFrame::Sky& sky = frame_.sky;
  if (pass.backdrop) {
    DrawBackdrop(pass);
  } else if (sky.on && quad) {
    DrawSky(pass, *quad);
  }
  // Start and 1 / length of the fog; zero for both leaves every colour as it is.
  const float fogStart = sky.on ? sky.fogStart : 0.0f;
  // Fog from 100 to 300 gives a scale of 0.005, so a point at distance 200 is (200 - 100) * 0.005
  // = 0.5 of the way in. The two distances must differ.
  const float fogScale = sky.on ? 1.0f / (sky.fogEnd - sky.fogStart) : 0.0f;

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::Enable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  const Vector3 sun = lighting.towardsSun.normalized();
  const RenderFrame::ShadowMap& map = frame_.shadowMap;
  if (map.on) {
    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl::BindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
  }
  // Uniform values are kept per program, so every variant gets the camera's values here, before
  // `DrawMeshes` switches among them.
  for (const MeshProgram& mesh : meshPrograms_) {
    mesh.program.Use();
    gl::UniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, viewProjection.data());
    gl::Uniform3f(mesh.towardsSun, sun.x, sun.y, sun.z);
    gl::Uniform3f(mesh.sun, lighting.sun.r, lighting.sun.g, lighting.sun.b);
    gl::Uniform3f(mesh.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    gl::Uniform3f(mesh.eye, pass.eye.x, pass.eye.y, pass.eye.z);
    gl::Uniform3f(mesh.fogColor, sky.horizon.r, sky.horizon.g, sky.horizon.b);
    gl::Uniform2f(mesh.fogRange, fogStart, fogScale);
    if (map.on) {
      gl::UniformMatrix4fv(mesh.shadowViewProjection, 1, GL_FALSE, map.viewProjection.data());
      gl::Uniform1f(mesh.shadowOffset, map.texel * GlShadowMap::kReadOffsetTexels);
    }
  }
  // Also requires the camera's consent: without it, all its meshes use the unshadowed variants
  // even when a map was drawn.
  const bool readsShadowMap = map.on && pass.receivesShadows;
  DrawMeshes(frame_.opaque, opaqueEntries_, opaqueTextures_, pass.opaque, readsShadowMap);

  // Shadows and glows: see-through, tested against the scene but never hiding it.
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  // Blob shadows stand in for the map, so a frame that has the map skips them.
  if (quad && !frame_.shadows.empty() && !map.on) {
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // The blobs lie almost level with the ground, where equal depths would flicker. The negative
    // offset pulls them towards the viewer, and GL_LEQUAL lets ties pass.
    gl::PolygonOffset(-1.0f, -2.0f);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blobProgram_.Use();
    gl::UniformMatrix4fv(blobViewProjection_, 1, GL_FALSE, viewProjection.data());
    gl::Uniform3f(blobEye_, pass.eye.x, pass.eye.y, pass.eye.z);
    gl::Uniform2f(blobFogRange_, fogStart, fogScale);
    gl::BindVertexArray(quad->vao);
    for (const std::uint32_t i : pass.shadows) {
      const RenderFrame::BlobShadow& blob = frame_.shadows[i];
      gl::UniformMatrix4fv(blobModel_, 1, GL_FALSE, blob.model.data());
      gl::Uniform1f(blobStrength_, blob.strength);
      gl::DrawElements(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr);
      ++glDrawCalls_;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    // The see-through meshes and glows that follow expect the plain depth test again.
    gl::DepthFunc(GL_LESS);
  }

  if (!frame_.transparent.empty()) {
    gl::Enable(GL_CULL_FACE);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes are still off, so these meshes do not hide one another and the order of
    // `pass.transparent` decides how they blend.
    DrawMeshes(frame_.transparent, transparentEntries_, transparentTextures_, pass.transparent, readsShadowMap);
    gl::Disable(GL_CULL_FACE);
  }

  if (quad) {
    gl::BlendFunc(GL_ONE, GL_ONE);  // light adds up
    glowProgram_.Use();
    // Only the projection is passed, without the view, so glow centres must already be in camera
    // space.
    gl::UniformMatrix4fv(glowProjection_, 1, GL_FALSE, pass.projection.data());
    gl::Uniform2f(glowFogRange_, fogStart, fogScale);
    gl::BindVertexArray(quad->vao);
    drawn_.lensFlares += pass.lensFlares;
    for (const RenderFrame::GlowSprite& glow : pass.glows) {
      gl::Uniform3f(glowCentre_, glow.centre.x, glow.centre.y, glow.centre.z);
      gl::Uniform1f(glowSize_, glow.size);
      gl::Uniform4f(glowColor_, glow.color.r, glow.color.g, glow.color.b, glow.color.a);
      gl::DrawElements(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr);
      ++glDrawCalls_;
    }
  }
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  // The UI draws from unit 0 and must not find the shadow map's comparison on unit 1.
  gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, 0);
}

// Reads `opaqueEntries_` by the same indices as `frame_.opaque`, so it must run after `Render` has
// filled that list. It leaves its own framebuffer and viewport bound, and `Render` sets the
// screen's straight afterwards.
void GlRenderer::DrawShadowMap() {
  const RenderFrame::ShadowMap& map = frame_.shadowMap;
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
  gl::Viewport(0, 0, map.size, map.size);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_CULL_FACE);
  // Pushed away from the sun by the slope too, so lit faces at a grazing angle stay clean.
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // The first number scales with the face's slope and the second is a constant step. Both are
  // positive, which pushes depths further from the sun, the opposite of the blob shadows' offset.
  gl::PolygonOffset(1.5f, 2.0f);
  shadowProgram_.Use();
  gl::UniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, map.viewProjection.data());
  for (const std::uint32_t i : map.casters) {
    const GlMeshCache::Entry* entry = opaqueEntries_[i];
    if (!entry) continue;
    gl::UniformMatrix4fv(shadowModel_, 1, GL_FALSE, frame_.opaque[i].model.data());
    gl::BindVertexArray(entry->vao);
    gl::DrawElements(GL_TRIANGLES, entry->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawn_.shadowCasters;
    ++glDrawCalls_;
  }
  gl::BindVertexArray(0);
  gl::Disable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace platform

namespace platform {

// Paints the whole viewport without testing or writing depth, so everything drawn later covers it.
// It must come after the camera's clear and before its meshes.
void GlRenderer::DrawSky(const RenderFrame::CameraPass& pass, const GlMeshCache::Entry& quad) {
  // Directions only: the view without its move, so the sky never comes nearer.
  Matrix4x4 rotation = pass.view;
  // Column 3 holds the translation; zeroing it leaves the rotation, so the inverse below turns
  // screen positions into directions whatever the camera's position.
  rotation(0, 3) = rotation(1, 3) = rotation(2, 3) = 0;
  const Matrix4x4 screenToDirection = (pass.projection * rotation).inverse();
  const RenderFrame::Sky& sky = frame_.sky;
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  skyProgram_.Use();
  gl::UniformMatrix4fv(skyScreenToDirection_, 1, GL_FALSE, screenToDirection.data());
  gl::Uniform3f(skyZenith_, sky.zenith.r, sky.zenith.g, sky.zenith.b);
  gl::Uniform3f(skyHorizon_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
  gl::Uniform3f(skySunColor_, sky.sun.r, sky.sun.g, sky.sun.b);
  gl::Uniform3f(skyTowardsSun_, sky.towardsSun.x, sky.towardsSun.y, sky.towardsSun.z);
  // Sent as a cosine, so a smaller sun gives a larger value: 60 degrees gives 0.5 and 0 degrees
  // gives 1.
  gl::Uniform1f(skySunCos_, std::cos(sky.sunDegrees * 3.14159265f / 180.0f));
  gl::BindVertexArray(quad.vao);
  gl::DrawElements(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_INT, nullptr);
  ++glDrawCalls_;
  // `DrawCamera` does not switch depth writes back on before its opaque meshes; without this they
  // would leave no depth and could not hide what lies behind them.
  gl::DepthMask(GL_TRUE);
}

}  // namespace platform
