/*
 * Flattens a built frame into plain numbers that hold no pointers into the scene. The lambdas in
 * `Of` give each mesh, texture and render texture an index when a draw or pass first names it, so
 * each is stored once, in order of first use. The texture and target pointers are kept beside the
 * dump at those same indices. Shadow casters are walked before the cameras, so their meshes take
 * the lowest mesh indices. The font size and UI batches keep their defaults here.
 */
#include "platform/render/FrameDumpCapture.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

// Copies in storage order without transposing, so the dump is column-major only while
// `core::Matrix4x4` stores its elements that way.
FrameDump::Matrix MatrixOf(const core::Matrix4x4& m) {
  FrameDump::Matrix out{};
  std::copy(m.data(), m.data() + 16, out.begin());
  return out;
}

FrameDump::Rgb RgbOf(const Color& c) { return {c.r, c.g, c.b}; }
FrameDump::Rgba RgbaOf(const Color& c) { return {c.r, c.g, c.b, c.a}; }
FrameDump::Rgb RgbOf(const core::Vector3& v) { return {v.x, v.y, v.z}; }

// Needs a normal for every vertex. Colours and texture coordinates may be empty (white and a
// default `Vector2` stand in), but otherwise must also cover every vertex.
FrameDump::Mesh MeshOf(const Mesh& mesh) {
  FrameDump::Mesh out;
  out.vertices.reserve(mesh.vertices.size() * out.floatsPerVertex);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const auto& p = mesh.vertices[i];
    const auto& n = mesh.normals[i];
    const Color c = mesh.colors.empty() ? Color::white() : mesh.colors[i];
    const core::Vector2 t = mesh.uv.empty() ? core::Vector2{} : mesh.uv[i];
    // 3 + 3 + 4 + 2 = 12 floats, which must stay equal to `floatsPerVertex`.
    out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y});
  }
  out.indices = mesh.indices;
  return out;
}

}  // namespace

FrameDumpCapture::Captured FrameDumpCapture::Of(const RenderFrame& frame, const Lighting& lighting, int screenWidth,
                                                int screenHeight) {
  Captured captured;
  FrameDump& dump = captured.dump;
  dump.screenWidth = screenWidth;
  dump.screenHeight = screenHeight;
  dump.light.towardsSun = RgbOf(lighting.towardsSun.normalized());
  dump.light.sun = RgbOf(lighting.sun);
  dump.light.ambient = RgbOf(lighting.ambient);
  const RenderFrame::Sky& sky = frame.sky;
  // Filled by position: swapping two colours would still compile, so keep the order of the fields
  // in `FrameDump::Sky`.
  dump.sky = {sky.on,         RgbOf(sky.zenith), RgbOf(sky.horizon), RgbOf(sky.sun), RgbOf(sky.towardsSun),
              sky.sunDegrees, sky.fogStart,      sky.fogEnd};

  std::unordered_map<const Mesh*, std::uint32_t> meshIndex;
  auto meshOf = [&](const RenderFrame::MeshDraw& draw) {
    const Mesh* mesh = draw.renderer->mesh.get();
    // The size is read before the push, so it is the index the new mesh will get: the third
    // distinct mesh gets 2. Meshes are told apart by address, not content.
    auto [at, added] = meshIndex.try_emplace(mesh, static_cast<std::uint32_t>(dump.meshes.size()));
    if (added) dump.meshes.push_back(MeshOf(*mesh));
    return at->second;
  };
  auto textureOf = [&](const Texture* texture) {
    if (!texture) return -1;
    auto known = std::find(captured.textures.begin(), captured.textures.end(), texture);
    if (known == captured.textures.end()) {
      captured.textures.push_back(texture);
      dump.textures.push_back({texture->width, texture->height, 1.0f, texture->pixels});
      // The push may have moved the list's storage, so the iterator is taken again.
      known = captured.textures.end() - 1;
    }
    return static_cast<int>(known - captured.textures.begin());
  };
  // Reads the target's size, so callers check for null first and leave the camera's -1 in place.
  auto targetOf = [&](const RenderTexture* target) {
    auto known = std::find(captured.targets.begin(), captured.targets.end(), target);
    if (known == captured.targets.end()) {
      captured.targets.push_back(target);
      dump.targets.push_back({target->width(), target->height()});
      known = captured.targets.end() - 1;
    }
    return static_cast<std::int32_t>(known - captured.targets.begin());
  };
  const RenderFrame::ShadowMap& map = frame.shadowMap;
  auto drawsOf = [&](const std::vector<RenderFrame::MeshDraw>& draws, const std::vector<std::uint32_t>& picked,
                     bool readsMap) {
    std::vector<FrameDump::MeshDraw> out;
    out.reserve(picked.size());
    for (const std::uint32_t i : picked) {
      const RenderFrame::MeshDraw& draw = draws[i];
      // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched by
      // 2 along x scales normals by 0.5 there.
      out.push_back({meshOf(draw), MatrixOf(draw.model), MatrixOf(draw.model.inverse().transpose()), RgbaOf(draw.tint),
                     textureOf(draw.texture), readsMap && draw.inShadowMap ? 1u : 0u});
    }
    return out;
  };
  dump.sunMap.on = map.on;
  if (map.on) {
    dump.sunMap.size = map.size;
    dump.sunMap.viewProjection = MatrixOf(map.viewProjection);
    dump.sunMap.texel = map.texel;
    for (const std::uint32_t i : map.casters) {
      // Caster entries index `frame.opaque` directly, not a camera's picked list.
      dump.sunMap.casters.push_back({meshOf(frame.opaque[i]), MatrixOf(frame.opaque[i].model)});
    }
  }
  for (const RenderFrame::CameraPass& pass : frame.cameras) {
    FrameDump::Camera& camera = dump.cameras.emplace_back();
    if (pass.target) camera.target = targetOf(pass.target);
    if (pass.backdrop) camera.backdrop = targetOf(pass.backdrop);
    camera.x = pass.x;
    camera.y = pass.y;
    camera.width = pass.width;
    camera.height = pass.height;
    camera.background = RgbaOf(pass.background);
    camera.eye = RgbOf(pass.eye);
    camera.view = MatrixOf(pass.view);
    camera.projection = MatrixOf(pass.projection);
    // `FrameBuilder` sets `inShadowMap` only after fitting a map, so the flag counts only while
    // the map is on.
    const bool readsMap = map.on && pass.receivesShadows;
    camera.opaque = drawsOf(frame.opaque, pass.opaque, readsMap);
    // Blob shadows stand in for the map only where it is off.
    for (const std::uint32_t i : pass.shadows) {
      if (!map.on) camera.shadows.push_back({MatrixOf(frame.shadows[i].model), frame.shadows[i].strength});
    }
    camera.transparent = drawsOf(frame.transparent, pass.transparent, readsMap);
    for (const RenderFrame::GlowSprite& glow : pass.glows) {
      camera.glows.push_back({RgbOf(glow.centre), glow.size, RgbaOf(glow.color)});
    }
  }
  return captured;
}

}  // namespace platform
