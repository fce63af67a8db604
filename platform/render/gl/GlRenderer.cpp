#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/Matrix4x4.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace platform {
namespace {

using core::Matrix4x4;
using core::Quaternion;
using core::Vector3;

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormal;
uniform mat4 uViewProjection;
uniform vec4 uTint;
uniform vec3 uTowardsSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
  // Lit per vertex: the meshes are flat-shaded, so a face's corners share its normal and
  // the picture is the same as lighting every pixel, for far less work per pixel.
  vec4 color = aColor * uTint;
  float facing = max(dot(normalize(mat3(uNormal) * aNormal), uTowardsSun), 0.0);
  vColor = vec4(color.rgb * (uAmbient + uSun * facing), color.a);
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vOffset;
void main() {
  vOffset = aPosition.xz;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kBlobFragment = R"(
in vec2 vOffset;
uniform float uStrength;
out vec4 fragColor;
void main() {
  float d = length(vOffset);
  fragColor = vec4(0.0, 0.0, 0.0, uStrength * (1.0 - smoothstep(0.35, 1.0, d)));
}
)";

constexpr const char* kGlowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform vec3 uCentre;
uniform float uSize;
uniform mat4 uProjection;
out vec2 vOffset;
void main() {
  vOffset = aPosition.xz;
  gl_Position = uProjection * vec4(uCentre + vec3(aPosition.x, aPosition.z, 0.0) * uSize, 1.0);
}
)";

constexpr const char* kGlowFragment = R"(
in vec2 vOffset;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  float d = length(vOffset);
  float glow = exp(-d * d * 4.0) * (1.0 - smoothstep(0.75, 1.0, d));
  fragColor = vec4(uColor.rgb * (glow * uColor.a), 1.0);
}
)";

constexpr float kGlowSize = 0.45f;  // half width of a full-brightness glow (world units)
constexpr float kGlowPullIn =
    0.3f;  // glows sit this far in front of their lamp, so the lamp does not hide them (world units)
constexpr float kShadowMargin = 1.15f;  // a blob reaches a little past its body's footprint
constexpr float kShadowLift = 0.03f;    // above the ground, against flicker (world units)
constexpr float kShadowReach = 6.0f;    // highest a body may be over the ground and still cast one (world units)
constexpr float kPressedShade = 0.7f;   // a pressed button's colour, times this
constexpr float kDisabledShade = 0.5f;  // a button that cannot be pressed: greyed towards the middle
constexpr int kPruneEveryFrames = 600;

bool InMask(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

/// Moves a drawing pose from the body's last physics pose to its pose between steps.
Matrix4x4 InterpolationFix(const Rigidbody& body, float alpha) {
  if (body.interpolation == RigidbodyInterpolation::None || !body.state()) return Matrix4x4::Identity();
  const Transform& t = body.transform();
  const Matrix4x4 drawn = Matrix4x4::TRS(body.interpolatedPosition(alpha), body.interpolatedRotation(alpha), {1, 1, 1});
  return drawn * Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).inverse();
}

Matrix4x4 NormalMatrix(const Matrix4x4& model) { return model.inverse().transpose(); }

std::shared_ptr<const Mesh> MakeQuad() {
  auto quad = std::make_shared<Mesh>();
  quad->name = "GlQuad";
  quad->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
  quad->normals.assign(4, Vector3{0, 1, 0});
  quad->indices = {0, 1, 2, 0, 2, 3};
  quad->RecalculateBounds();
  return quad;
}

/// One mesh renderer's draw this frame, shared by every camera.
struct MeshItem {
  const GlMeshCache::Entry* entry;
  Matrix4x4 model;
  Color tint;
  int layer;
  long long triangles;
};

/// A body's shadow this frame.
struct BlobItem {
  Matrix4x4 model;
  float strength;
  int layer;
};

/// A lit lens flare this frame.
struct GlowItem {
  Vector3 position;
  Color color;
  float brightness;
  int layer;
};

/// Footprint of a body in its own space, from the bounds of its meshes.
struct Footprint {
  float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
  float minY = std::numeric_limits<float>::max();
  float minZ = std::numeric_limits<float>::max(), maxZ = -std::numeric_limits<float>::max();
  int layer = 0;
};

}  // namespace

struct GlRendererFrame {
  std::vector<MeshItem> opaque;
  std::vector<MeshItem> transparent;
  std::vector<BlobItem> blobs;
  std::vector<GlowItem> glows;
};

GlRenderer::CreateResult GlRenderer::Create(bool gles, const std::filesystem::path& font) {
  CreateResult result;
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  if (!renderer->Init(gles, font, result.error)) return result;
  result.renderer = std::move(renderer);
  return result;
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(bool gles, const std::filesystem::path& font, std::string& error) {
  if (!gl::Loaded()) {
    error = "[Render] no GL context is current; open the window first";
    return false;
  }
  if (!meshProgram_.Build(kMeshVertex, kMeshFragment, gles, error)) return false;
  meshModel_ = meshProgram_.Uniform("uModel");
  meshNormal_ = meshProgram_.Uniform("uNormal");
  meshViewProjection_ = meshProgram_.Uniform("uViewProjection");
  meshTint_ = meshProgram_.Uniform("uTint");
  meshTowardsSun_ = meshProgram_.Uniform("uTowardsSun");
  meshSun_ = meshProgram_.Uniform("uSun");
  meshAmbient_ = meshProgram_.Uniform("uAmbient");
  if (!blobProgram_.Build(kBlobVertex, kBlobFragment, gles, error)) return false;
  blobModel_ = blobProgram_.Uniform("uModel");
  blobViewProjection_ = blobProgram_.Uniform("uViewProjection");
  blobStrength_ = blobProgram_.Uniform("uStrength");
  if (!glowProgram_.Build(kGlowVertex, kGlowFragment, gles, error)) return false;
  glowCentre_ = glowProgram_.Uniform("uCentre");
  glowSize_ = glowProgram_.Uniform("uSize");
  glowProjection_ = glowProgram_.Uniform("uProjection");
  glowColor_ = glowProgram_.Uniform("uColor");
  if (!ui_.Init(gles, error)) return false;
  if (!font_.Load(font, error)) return false;
  quad_ = MakeQuad();
  return true;
}

void GlRenderer::Render(Engine& engine, float interpolationAlpha) {
  frame_ = RenderStats{};
  frame_.frames = stats_.frames + 1;
  glDrawCalls_ = 0;
  Collect(engine, interpolationAlpha);

  // Every frame starts from a cleared screen: with no camera on it (the menu) nothing else
  // would clear it, and the UI's soft edges would pile up frame on frame.
  const Screen& screen = engine.screen();
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, screen.width, screen.height);
  gl::Disable(GL_SCISSOR_TEST);
  gl::ClearColor(0, 0, 0, 1);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  gl::FrontFace(GL_CW);  // the game's front faces wind clockwise on screen
  gl::CullFace(GL_BACK);
  for (const Camera* camera : engine.renderWorld().CamerasInDrawOrder()) DrawCamera(*camera);

  // The UI, over everything on the screen.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, screen.width, screen.height);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ui_.Begin(screen.width, screen.height, font_.texture());
  for (const Canvas* canvas : engine.ui().canvasesInDrawOrder()) {
    VisitUiInDrawOrder(*canvas, [this](GameObject& object, const UiFrame& frame) { DrawGraphics(object, frame); });
    ui_.Flush();
  }
  glDrawCalls_ += ui_.drawCalls();
  gl::Disable(GL_BLEND);

  if (frame_.frames % kPruneEveryFrames == 0) meshes_.Prune();
  stats_ = frame_;
}

void GlRenderer::Collect(Engine& engine, float alpha) {
  if (!collected_) collected_ = std::make_unique<GlRendererFrame>();
  GlRendererFrame& f = *collected_;
  f.opaque.clear();
  f.transparent.clear();
  f.blobs.clear();
  f.glows.clear();
  std::unordered_map<const Rigidbody*, Matrix4x4> fixes;
  std::unordered_map<const Rigidbody*, Footprint> footprints;
  auto fixFor = [&](const Rigidbody* body) -> const Matrix4x4* {
    if (!body) return nullptr;
    auto [it, made] = fixes.try_emplace(body);
    if (made) it->second = InterpolationFix(*body, alpha);
    return &it->second;
  };

  for (const MeshRenderer* renderer : engine.renderWorld().meshRenderers()) {
    if (!renderer->mesh) continue;
    const GlMeshCache::Entry* entry = meshes_.Get(renderer->mesh);
    if (!entry) continue;
    const Rigidbody* body = renderer->gameObject().GetComponentInParent<Rigidbody>();
    const Matrix4x4 physical = renderer->localToWorldMatrix();
    const Matrix4x4* fix = fixFor(body);
    MeshItem item{entry, fix ? *fix * physical : physical, renderer->color, renderer->gameObject().layer(),
                  renderer->mesh->triangleCount()};
    (item.tint.a < 1.0f ? f.transparent : f.opaque).push_back(item);

    if (body && renderer->castShadows) {
      // The mesh's box in the body's own space, so the blob turns with the body.
      const Transform& t = body->transform();
      const Matrix4x4 toBody = Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).inverse() * physical;
      Footprint& fp = footprints[body];
      fp.layer = body->gameObject().layer();
      const Bounds& b = renderer->mesh->bounds;
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                            corner & 4 ? b.max().z : b.min().z};
        const Vector3 p = toBody.MultiplyPoint3x4(local);
        fp.minX = std::min(fp.minX, p.x);
        fp.maxX = std::max(fp.maxX, p.x);
        fp.minY = std::min(fp.minY, p.y);
        fp.minZ = std::min(fp.minZ, p.z);
        fp.maxZ = std::max(fp.maxZ, p.z);
      }
    }
  }

  for (const auto& [body, fp] : footprints) {
    const Vector3 position = body->interpolatedPosition(alpha);
    const Quaternion rotation = body->interpolatedRotation(alpha);
    const Vector3 centre =
        position + rotation * Vector3{(fp.minX + fp.maxX) * 0.5f, fp.minY, (fp.minZ + fp.maxZ) * 0.5f};
    RaycastQuery query;
    query.ignoreBody = body;
    query.triggers = QueryTriggerInteraction::Ignore;
    RaycastHit hit;
    const Vector3 from = centre + Vector3{0, 0.5f, 0};
    if (!engine.physics().Raycast(from, {0, -1, 0}, hit, kShadowReach, query)) continue;
    const float height = std::max(centre.y - hit.point.y, 0.0f);
    Vector3 forward = rotation * Vector3{0, 0, 1};
    forward.y = 0;
    const Quaternion yaw = forward.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(forward) : Quaternion{0, 0, 0, 1};
    const Vector3 scale{(fp.maxX - fp.minX) * 0.5f * kShadowMargin, 1, (fp.maxZ - fp.minZ) * 0.5f * kShadowMargin};
    const float strength = lighting.shadowStrength * std::clamp(1.0f - height / kShadowReach, 0.0f, 1.0f);
    f.blobs.push_back({Matrix4x4::TRS(hit.point + Vector3{0, kShadowLift, 0}, yaw, scale), strength, fp.layer});
  }

  for (const LensFlare* flare : engine.renderWorld().lensFlares()) {
    if (flare->brightness <= 0.0f) continue;
    Vector3 position = flare->transform().position();
    if (const Matrix4x4* fix = fixFor(flare->gameObject().GetComponentInParent<Rigidbody>())) {
      position = fix->MultiplyPoint3x4(position);
    }
    f.glows.push_back({position, flare->color, flare->brightness, flare->gameObject().layer()});
  }
}

void GlRenderer::DrawCamera(const Camera& camera) {
  GLuint framebuffer = 0;
  if (camera.targetTexture) {
    GlRenderTarget* target = GlRenderTarget::For(*camera.targetTexture);
    if (!target) return;
    framebuffer = target->framebuffer();
  }
  const auto x = static_cast<GLint>(std::lround(camera.pixelX()));
  const auto y = static_cast<GLint>(std::lround(camera.pixelY()));
  const auto width = static_cast<GLsizei>(std::lround(camera.pixelWidth()));
  const auto height = static_cast<GLsizei>(std::lround(camera.pixelHeight()));
  ++frame_.camerasDrawn;
  if (camera.targetTexture) ++frame_.textureTargets;
  if (width <= 0 || height <= 0) return;

  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl::Viewport(x, y, width, height);
  // Only this camera's part of the target is cleared, so side-by-side views keep each other.
  gl::Enable(GL_SCISSOR_TEST);
  gl::Scissor(x, y, width, height);
  const Color& sky = camera.backgroundColor;
  gl::ClearColor(sky.r, sky.g, sky.b, sky.a);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::Disable(GL_SCISSOR_TEST);

  const Matrix4x4 projection = camera.ProjectionMatrix(camera.aspect());
  const Matrix4x4 view = camera.ViewMatrix();
  const Matrix4x4 viewProjection = projection * view;
  const GlRendererFrame& f = *collected_;

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::Enable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  meshProgram_.Use();
  gl::UniformMatrix4fv(meshViewProjection_, 1, GL_FALSE, viewProjection.data());
  const Vector3 sun = lighting.towardsSun.normalized();
  gl::Uniform3f(meshTowardsSun_, sun.x, sun.y, sun.z);
  gl::Uniform3f(meshSun_, lighting.sun.r, lighting.sun.g, lighting.sun.b);
  gl::Uniform3f(meshAmbient_, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
  auto drawMeshes = [&](const std::vector<MeshItem>& items) {
    for (const MeshItem& item : items) {
      if (!InMask(camera.cullingMask, item.layer)) continue;
      gl::UniformMatrix4fv(meshModel_, 1, GL_FALSE, item.model.data());
      gl::UniformMatrix4fv(meshNormal_, 1, GL_FALSE, NormalMatrix(item.model).data());
      gl::Uniform4f(meshTint_, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
      gl::BindVertexArray(item.entry->vao);
      gl::DrawElements(GL_TRIANGLES, item.entry->indexCount, GL_UNSIGNED_INT, nullptr);
      ++frame_.drawCalls;
      ++glDrawCalls_;
      frame_.triangles += item.triangles;
    }
  };
  drawMeshes(f.opaque);

  // Shadows and glows: see-through, tested against the scene but never hiding it.
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  const GlMeshCache::Entry* quad = meshes_.Get(quad_);
  if (quad && !f.blobs.empty()) {
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -2.0f);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blobProgram_.Use();
    gl::UniformMatrix4fv(blobViewProjection_, 1, GL_FALSE, viewProjection.data());
    gl::BindVertexArray(quad->vao);
    for (const BlobItem& blob : f.blobs) {
      if (!InMask(camera.cullingMask, blob.layer)) continue;
      gl::UniformMatrix4fv(blobModel_, 1, GL_FALSE, blob.model.data());
      gl::Uniform1f(blobStrength_, blob.strength);
      gl::DrawElements(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr);
      ++glDrawCalls_;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::DepthFunc(GL_LESS);
  }

  if (!f.transparent.empty()) {
    gl::Enable(GL_CULL_FACE);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    meshProgram_.Use();
    drawMeshes(f.transparent);
    gl::Disable(GL_CULL_FACE);
  }

  if (quad) {
    gl::BlendFunc(GL_ONE, GL_ONE);  // light adds up
    glowProgram_.Use();
    gl::UniformMatrix4fv(glowProjection_, 1, GL_FALSE, projection.data());
    gl::BindVertexArray(quad->vao);
    for (const GlowItem& glow : f.glows) {
      if (!InMask(camera.cullingMask, glow.layer)) continue;
      ++frame_.lensFlares;
      Vector3 centre = view.MultiplyPoint3x4(glow.position);
      centre.z -= kGlowPullIn;
      if (centre.z <= camera.nearClipPlane) continue;  // behind the camera: nothing to see
      gl::Uniform3f(glowCentre_, centre.x, centre.y, centre.z);
      gl::Uniform1f(glowSize_, kGlowSize * glow.brightness);
      gl::Uniform4f(glowColor_, glow.color.r, glow.color.g, glow.color.b,
                    std::min(glow.brightness, 1.0f) * glow.color.a);
      gl::DrawElements(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr);
      ++glDrawCalls_;
    }
  }
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

void GlRenderer::DrawGraphics(GameObject& object, const UiFrame& frame) {
  const Button* button = object.GetComponent<Button>();
  const bool pressed = button && button->pressed();
  const bool disabled = button && !button->interactable;
  for (const Graphic* graphic : object.GetComponents<Graphic>()) {
    if (!graphic->isActiveAndEnabled()) continue;
    Color color = graphic->color;
    if (pressed) {
      color.r *= kPressedShade;
      color.g *= kPressedShade;
      color.b *= kPressedShade;
    }
    if (disabled) {
      // Halfway to a flat grey: it still shows which button it is, plainly out of use.
      const float grey = (color.r + color.g + color.b) / 3.0f;
      color.r += (grey - color.r) * kDisabledShade;
      color.g += (grey - color.g) * kDisabledShade;
      color.b += (grey - color.b) * kDisabledShade;
      color.r *= 1 - kDisabledShade * 0.5f;
      color.g *= 1 - kDisabledShade * 0.5f;
      color.b *= 1 - kDisabledShade * 0.5f;
    }
    if (color.a <= 0.0f) continue;  // an invisible touch area
    const Rect& r = frame.rect;
    if (const auto* text = dynamic_cast<const Text*>(graphic)) {
      DrawText(text->text, text->fontSize, static_cast<int>(text->alignment), frame.scale.y, r, color);
      continue;
    }
    const auto* image = dynamic_cast<const Image*>(graphic);
    if (!image) continue;
    DrawImage(*image, r, color);
  }
}

void GlRenderer::DrawImage(const Image& image, Rect r, Color color) {
  if (!image.renderTexture && !image.sprite.empty()) {
    if (const SpriteShape* shape = SpriteShapes::Find(image.sprite)) {
      // Shapes turn with their object (a steering wheel), which plain rectangles do not.
      DrawShape(*shape, r, image.transform().rotation().eulerAngles().z, color);
      return;
    }
  }
  GlUiBatch::Fill fill = GlUiBatch::Fill::Solid;
  if (image.renderTexture) {
    const GlRenderTarget* target = GlRenderTarget::Existing(*image.renderTexture);
    if (!target) return;  // no camera has drawn into it yet
    ui_.SetPicture(target->colorTexture());
    fill = GlUiBatch::Fill::Picture;
    if (image.preserveAspect && r.width > 0 && r.height > 0) {
      const float aspect = image.renderTexture->aspect();
      if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
    }
  }
  const float amount = image.type == ImageType::Filled ? image.fillAmount() : 1.0f;
  if (amount <= 0.0f) return;
  if (image.type == ImageType::Simple || amount >= 1.0f) {
    ui_.Quad(r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, color, fill);
    return;
  }
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      if (image.fillOrigin == 1) {
        ui_.Quad(r.xMax() - r.width * amount, r.y, r.xMax(), r.yMax(), 1 - amount, 0, 1, 1, color, fill);
      } else {
        ui_.Quad(r.x, r.y, r.x + r.width * amount, r.yMax(), 0, 0, amount, 1, color, fill);
      }
      return;
    case FillMethod::Vertical:
      if (image.fillOrigin == 1) {
        ui_.Quad(r.x, r.yMax() - r.height * amount, r.xMax(), r.yMax(), 0, 1 - amount, 1, 1, color, fill);
      } else {
        ui_.Quad(r.x, r.y, r.xMax(), r.y + r.height * amount, 0, 0, 1, amount, color, fill);
      }
      return;
    case FillMethod::Radial360:
      DrawRadial(r, amount, image.fillOrigin, image.fillClockwise, color, fill);
      return;
  }
}

void GlRenderer::DrawShape(const SpriteShape& shape, const Rect& r, float degrees, Color color) {
  auto place = [&](core::Vector2 p) {
    const core::Vector2 at = shape.Place(p, r, degrees);
    return GlUiBatch::Corner{at.x, at.y, p.x, p.y};
  };
  for (const SpriteShape::Triangle& t : shape.triangles) {
    const Color shaded{std::min(color.r * t.shade, 1.0f), std::min(color.g * t.shade, 1.0f),
                       std::min(color.b * t.shade, 1.0f), color.a};
    ui_.Triangle(place(t.a), place(t.b), place(t.c), shaded, GlUiBatch::Fill::Solid);
  }
}

void GlRenderer::DrawRadial(const Rect& r, float amount, int origin, bool clockwise, Color color,
                            GlUiBatch::Fill fill) {
  // Angles in the rectangle squashed to a square, where its corners sit at 45 + 90k
  // degrees; between two corners the edge is straight, so one triangle per stretch
  // between the sweep's ends and the corners it passes covers the sector exactly.
  static constexpr std::array<float, 4> kStart{-90, 0, 90, 180};  // bottom, right, top, left
  const float start = kStart[static_cast<std::size_t>(origin & 3)];
  const float end = start + (clockwise ? -360.0f : 360.0f) * amount;
  const float low = std::min(start, end), high = std::max(start, end);
  std::vector<float> angles{low};
  for (float corner = -315; corner < 540; corner += 90) {
    if (corner > low && corner < high) angles.push_back(corner);
  }
  angles.push_back(high);
  const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
  auto edge = [&](float degrees) {
    const float a = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float t = 1.0f / std::max(std::abs(c), std::abs(s));
    return GlUiBatch::Corner{cx + c * t * r.width * 0.5f, cy + s * t * r.height * 0.5f, 0.5f + 0.5f * c * t,
                             0.5f + 0.5f * s * t};
  };
  const GlUiBatch::Corner centre{cx, cy, 0.5f, 0.5f};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i)
    ui_.Triangle(centre, edge(angles[i]), edge(angles[i + 1]), color, fill);
}

void GlRenderer::DrawText(const std::string& text, int fontSize, int alignment, float scale, const Rect& r,
                          Color color) {
  if (text.empty() || !font_.loaded()) return;
  const float s = static_cast<float>(fontSize) * scale / GlFont::kBakedPixelHeight;
  if (s <= 0.0f) return;
  std::vector<std::u32string> lines(1);
  for (char32_t c : GlFont::Decode(text)) {
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  const int column = alignment % 3;  // left, centre, right
  const int row = alignment / 3;     // upper, middle, lower
  const float lineHeight = font_.lineHeight() * s;
  const float block = static_cast<float>(lines.size() - 1) * lineHeight + (font_.ascent() + font_.descent()) * s;
  const float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + block) * 0.5f : r.y + block;
  float baseline = top - font_.ascent() * s;
  for (const std::u32string& line : lines) {
    const float width = font_.LineWidth(line) * s;
    float pen = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.xMax() - width;
    for (char32_t c : line) {
      const GlFont::Glyph* g = font_.Find(c);
      if (!g) continue;
      if (g->x1 > g->x0) {
        ui_.Quad(pen + g->x0 * s, baseline + g->y0 * s, pen + g->x1 * s, baseline + g->y1 * s, g->u0, g->v1, g->u1,
                 g->v0, color, GlUiBatch::Fill::Glyph);
      }
      pen += g->advance * s;
    }
    baseline -= lineHeight;
  }
}

}  // namespace platform
