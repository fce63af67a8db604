#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "core/Matrix4x4.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/device/DeviceServices.h"
#include "platform/gui/Gui.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShadowMapFit.h"
#include "platform/render/ShadowQuality.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace platform {
namespace {

using core::Matrix4x4;
using core::Quaternion;
using core::Vector3;

constexpr float kGlowSize = 0.45f;  // half width of a full-brightness glow (world units)
constexpr float kGlowPullIn =
    0.3f;  // glows sit this far in front of their lamp, so the lamp does not hide them (world units)
constexpr float kShadowMargin = 1.15f;  // a blob reaches a little past its body's footprint
constexpr float kShadowLift = 0.03f;    // above the ground, against flicker (world units)
constexpr float kShadowReach = 6.0f;    // highest a body may be over the ground and still cast one (world units)
constexpr float kPressedShade = 0.7f;   // a pressed button's colour, times this
constexpr float kDisabledShade = 0.5f;  // a button that cannot be pressed: greyed towards the middle

bool InMask(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

/// What the frame needs of one body, worked out once per frame however many meshes it has.
struct BodyPose {
  Matrix4x4 toBody;    ///< world to the body's own space (its last physics pose, unscaled)
  Matrix4x4 fix;       ///< moves a drawing pose from the last physics pose to the pose between steps
  bool moves = false;  ///< false: `fix` is the identity and is left out
};

BodyPose PoseOf(const Rigidbody& body, float alpha) {
  const Transform& t = body.transform();
  BodyPose pose;
  pose.toBody = Matrix4x4::TRS(t.position(), t.rotation(), {1, 1, 1}).inverse();
  pose.moves = body.interpolation != RigidbodyInterpolation::None && body.state();
  if (pose.moves) {
    pose.fix =
        Matrix4x4::TRS(body.interpolatedPosition(alpha), body.interpolatedRotation(alpha), {1, 1, 1}) * pose.toBody;
  }
  return pose;
}

/// Footprint of a body in its own space, from the bounds of its meshes.
struct Footprint {
  float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
  float minY = std::numeric_limits<float>::max();
  float minZ = std::numeric_limits<float>::max(), maxZ = -std::numeric_limits<float>::max();
  int layer = 0;
};

/// The colour a widget shows: darker while held, greyed while it cannot be pressed.
Color Shaded(Color color, bool pressed, bool disabled) {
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
  return color;
}

}  // namespace

void FrameBuilder::Build(Engine& engine, float interpolationAlpha, const Lighting& lighting, RenderFrame& frame) const {
  BuildMeshesAndShadows(engine, interpolationAlpha, lighting, frame);
  BuildCameras(engine, interpolationAlpha, frame);
  BuildShadowMap(shadowMapSupported ? ShadowQuality::MapSize(engine.device().globalTextureLimit()) : 0, lighting,
                 frame);
  BuildUi(engine, frame);
  BuildSky(engine, lighting, frame);
}

void FrameBuilder::BuildSky(Engine& engine, const Lighting& lighting, RenderFrame& frame) const {
  RenderFrame::Sky& sky = frame.sky;
  const Atmosphere* air = engine.renderWorld().atmosphere();
  sky = RenderFrame::Sky{};
  if (!air) return;
  sky.on = true;
  sky.zenith = air->zenith;
  sky.horizon = air->horizon;
  sky.sun = air->sun;
  const Vector3 towardsSun = lighting.towardsSun;
  sky.towardsSun = towardsSun.sqrMagnitude() > 1e-12f ? towardsSun.normalized() : Vector3{0, 1, 0};
  sky.sunDegrees = std::clamp(air->sunDegrees, 0.1f, 10.0f);
  sky.fogStart = std::max(air->fogStart, 0.0f);
  // A fog that ends where it starts would be a hard wall; keep at least a metre of fade.
  sky.fogEnd = std::max(air->fogEnd, sky.fogStart + 1.0f);
}

void FrameBuilder::BuildMeshesAndShadows(Engine& engine, float alpha, const Lighting& lighting,
                                         RenderFrame& frame) const {
  frame.opaque.clear();
  frame.transparent.clear();
  frame.shadows.clear();
  frame.glows.clear();
  std::unordered_map<const Rigidbody*, BodyPose> poses;
  std::unordered_map<const Rigidbody*, Footprint> footprints;
  auto poseFor = [&](const Rigidbody* body) -> const BodyPose* {
    if (!body) return nullptr;
    auto [it, made] = poses.try_emplace(body);
    if (made) it->second = PoseOf(*body, alpha);
    return &it->second;
  };
  // The body a mesh moves with: its own object's, else the nearest above. Meshes come in
  // the order they were made, so siblings follow each other: the search above a parent
  // is kept for the next mesh under the same parent.
  const Transform* lastParent = nullptr;
  const Rigidbody* lastParentBody = nullptr;
  auto bodyOf = [&](const GameObject& object) -> const Rigidbody* {
    if (const Rigidbody* own = OwnBody(object)) return own;
    const Transform* parent = object.transform().parent();
    if (!parent) return nullptr;
    if (parent != lastParent) {
      lastParent = parent;
      lastParentBody = nullptr;
      for (const Transform* at = parent; at && !lastParentBody; at = at->parent()) {
        lastParentBody = OwnBody(at->gameObject());
      }
    }
    return lastParentBody;
  };

  for (const MeshRenderer* renderer : engine.renderWorld().meshRenderers()) {
    if (!renderer->mesh) continue;
    if (canDraw && !canDraw(renderer->mesh)) continue;
    const Rigidbody* body = bodyOf(renderer->gameObject());
    const Matrix4x4 physical = renderer->localToWorldMatrix();
    const BodyPose* pose = poseFor(body);
    // A texture needs somewhere to be read from: on a mesh without coordinates it is left off.
    const Texture* texture = renderer->texture && renderer->texture->IsValid() && !renderer->mesh->uv.empty()
                                 ? renderer->texture.get()
                                 : nullptr;
    const RenderFrame::MeshDraw draw{renderer,
                                     pose && pose->moves ? pose->fix * physical : physical,
                                     renderer->color,
                                     texture,
                                     renderer->gameObject().layer(),
                                     renderer->mesh->triangleCount()};
    (draw.tint.a < 1.0f ? frame.transparent : frame.opaque).push_back(draw);

    if (body && renderer->castShadows) {
      // The mesh's box in the body's own space, so the blob turns with the body.
      const Matrix4x4 toBody = pose->toBody * physical;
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
    frame.shadows.push_back(
        {body, Matrix4x4::TRS(hit.point + Vector3{0, kShadowLift, 0}, yaw, scale), strength, fp.layer});
  }

  for (const LensFlare* flare : engine.renderWorld().lensFlares()) {
    if (flare->brightness <= 0.0f) continue;
    Vector3 position = flare->transform().position();
    const BodyPose* pose = poseFor(bodyOf(flare->gameObject()));
    if (pose && pose->moves) position = pose->fix.MultiplyPoint3x4(position);
    frame.glows.push_back({position, flare->color, flare->brightness, flare->gameObject().layer()});
  }
}

void FrameBuilder::BuildCameras(Engine& engine, float alpha, RenderFrame& frame) const {
  const std::vector<Camera*> cameras = engine.renderWorld().CamerasInDrawOrder();
  frame.cameras.resize(cameras.size());
  for (std::size_t c = 0; c < cameras.size(); ++c) {
    const Camera& camera = *cameras[c];
    RenderFrame::CameraPass& pass = frame.cameras[c];
    pass.camera = &camera;
    pass.target = camera.targetTexture.get();
    pass.backdrop = camera.backgroundTexture != camera.targetTexture ? camera.backgroundTexture.get() : nullptr;
    pass.receivesShadows = camera.receiveShadows;
    pass.x = static_cast<int>(std::lround(camera.pixelX()));
    pass.y = static_cast<int>(std::lround(camera.pixelY()));
    pass.width = static_cast<int>(std::lround(camera.pixelWidth()));
    pass.height = static_cast<int>(std::lround(camera.pixelHeight()));
    pass.background = camera.backgroundColor;
    pass.projection = camera.ProjectionMatrix(camera.aspect());
    pass.view = camera.ViewMatrix();
    // A camera riding on an interpolated body (a hood mount, a physics-driven rig) is drawn
    // from between the body's poses too, or the car would judder against it.
    for (const Transform* at = &camera.transform(); at; at = at->parent()) {
      const Rigidbody* body = OwnBody(at->gameObject());
      if (!body) continue;
      const BodyPose pose = PoseOf(*body, alpha);
      if (pose.moves) pass.view = pass.view * pose.fix.inverse();
      break;
    }
    pass.eye = pass.view.inverse().MultiplyPoint3x4(Vector3{0, 0, 0});

    const std::uint32_t mask = camera.cullingMask;
    auto pick = [mask](const auto& items, std::vector<std::uint32_t>& picked) {
      picked.clear();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (InMask(mask, items[i].layer)) picked.push_back(static_cast<std::uint32_t>(i));
      }
    };
    pick(frame.opaque, pass.opaque);
    pick(frame.transparent, pass.transparent);
    pick(frame.shadows, pass.shadows);

    pass.glows.clear();
    pass.lensFlares = 0;
    for (const RenderFrame::Glow& glow : frame.glows) {
      if (!InMask(mask, glow.layer)) continue;
      ++pass.lensFlares;
      Vector3 centre = pass.view.MultiplyPoint3x4(glow.position);
      centre.z -= kGlowPullIn;
      if (centre.z <= camera.nearClipPlane) continue;  // behind the camera: nothing to see
      pass.glows.push_back(
          {centre, kGlowSize * glow.brightness,
           Color{glow.color.r, glow.color.g, glow.color.b, std::min(glow.brightness, 1.0f) * glow.color.a}});
    }
  }
}

void FrameBuilder::BuildShadowMap(int size, const Lighting& lighting, RenderFrame& frame) const {
  RenderFrame::ShadowMap& map = frame.shadowMap;
  map.on = false;
  map.size = 0;
  map.texel = 0;
  map.casters.clear();
  if (size <= 0) return;
  // Fitted to the main view: the largest on the screen, else the largest anywhere. The
  // rear view reads the same map; what lies outside it is lit.
  const RenderFrame::CameraPass* main = nullptr;
  auto better = [&main](const RenderFrame::CameraPass& pass) {
    if (pass.width <= 0 || pass.height <= 0) return false;
    if (!main) return true;
    if ((pass.target == nullptr) != (main->target == nullptr)) return pass.target == nullptr;
    return pass.width * pass.height > main->width * main->height;
  };
  for (const RenderFrame::CameraPass& pass : frame.cameras) {
    if (better(pass)) main = &pass;
  }
  if (!main) return;

  // Casters come from every camera, not only the main one: while a panel's still shows, the
  // screen draws only effects and the still's own camera sees the course from the same place.
  std::vector<bool> picked(frame.opaque.size(), false);
  for (const RenderFrame::CameraPass& pass : frame.cameras) {
    for (const std::uint32_t i : pass.opaque) picked[i] = true;
  }
  std::vector<Bounds> boxes;
  std::vector<std::uint32_t> candidates;
  for (std::uint32_t i = 0; i < frame.opaque.size(); ++i) {
    if (!picked[i]) continue;
    const RenderFrame::MeshDraw& draw = frame.opaque[i];
    if (!draw.renderer->castShadows) continue;
    const Bounds& b = draw.renderer->mesh->bounds;
    Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector3 hi = -lo;
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 p = draw.model.MultiplyPoint3x4(
          {corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y, corner & 4 ? b.max().z : b.min().z});
      lo = Vector3::Min(lo, p);
      hi = Vector3::Max(hi, p);
    }
    boxes.push_back(Bounds::FromMinMax(lo, hi));
    candidates.push_back(i);
  }
  const ShadowMapFit::Result fit = ShadowMapFit::Fit(main->projection * main->view, lighting.towardsSun, boxes, size);
  map.on = true;
  map.size = size;
  map.viewProjection = fit.viewProjection;
  map.texel = fit.texel;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    if (fit.inView[c]) map.casters.push_back(candidates[c]);
  }
  // Only what overlaps the map reads it: the rest of the scene (the far surroundings)
  // is spared a texture read on every pixel.
  for (std::vector<RenderFrame::MeshDraw>* draws : {&frame.opaque, &frame.transparent}) {
    for (RenderFrame::MeshDraw& draw : *draws) {
      const Bounds& b = draw.renderer->mesh->bounds;
      Vector3 lo = Vector3::one() * std::numeric_limits<float>::max();
      Vector3 hi = -lo;
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 onMap = map.viewProjection.MultiplyPoint3x4(
            draw.model.MultiplyPoint3x4({corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                                         corner & 4 ? b.max().z : b.min().z}));
        lo = Vector3::Min(lo, onMap);
        hi = Vector3::Max(hi, onMap);
      }
      draw.inShadowMap = hi.x >= -1 && lo.x <= 1 && hi.y >= -1 && lo.y <= 1 && hi.z >= -1;
    }
  }
}

const Rigidbody* FrameBuilder::OwnBody(const GameObject& object) const {
  for (const auto& component : object.components()) {
    if (const Rigidbody* body = asBody_(*component); body && !component->IsDestroying()) return body;
  }
  return nullptr;
}

void FrameBuilder::BuildUi(Engine& engine, RenderFrame& frame) const {
  const std::vector<Canvas*>& canvases = engine.ui().canvasesInDrawOrder();
  frame.canvases.resize(canvases.size());
  frame.canvasesUnderGui = static_cast<std::size_t>(
      std::count_if(canvases.begin(), canvases.end(), [](const Canvas* c) { return c->sortOrder <= Gui::kSortOrder; }));
  frame.gui = engine.gui().draws();
  for (std::size_t c = 0; c < canvases.size(); ++c) {
    RenderFrame::CanvasPass& pass = frame.canvases[c];
    pass.canvas = canvases[c];
    pass.draws.clear();
    VisitUiInDrawOrder(*canvases[c], [this, &pass](GameObject& object, const UiFrame& ui) {
      // One pass over the components finds both the button and what draws; the shading
      // waits for the button, which may come after the graphics.
      const Button* button = nullptr;
      const std::size_t first = pass.draws.size();
      for (const auto& component : object.components()) {
        if (component->IsDestroying()) continue;
        const Graphic* graphic = asGraphic_(*component);
        if (!graphic) {
          if (!button) button = asButton_(*component);
          continue;
        }
        if (!graphic->isActiveAndEnabled()) continue;
        if (graphic->color.a <= 0.0f) continue;  // an invisible touch area (shading keeps alpha)
        RenderFrame::UiDraw draw;
        draw.rect = ui.rect;
        draw.color = graphic->color;
        draw.scale = ui.scale.y;
        if (const Text* text = asText_(*graphic)) {
          draw.text = text;
        } else if (const Image* image = asImage_(*graphic)) {
          draw.image = image;
          if (!image->sprite.empty()) draw.degrees = image->transform().rotation().eulerAngles().z;
        } else {
          continue;
        }
        pass.draws.push_back(draw);
      }
      if (!button) return;
      for (std::size_t i = first; i < pass.draws.size(); ++i) {
        pass.draws[i].color = Shaded(pass.draws[i].color, button->pressed(), !button->interactable);
      }
    });
  }
}

}  // namespace platform
