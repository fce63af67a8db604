#include "platform/render/FrameDumpCapture.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"

namespace platform {
namespace {

FrameDump::Matrix MatrixOf(const core::Matrix4x4& m) {
  FrameDump::Matrix out{};
  std::copy(m.data(), m.data() + 16, out.begin());
  return out;
}

FrameDump::Rgb RgbOf(const Color& c) { return {c.r, c.g, c.b}; }
FrameDump::Rgba RgbaOf(const Color& c) { return {c.r, c.g, c.b, c.a}; }
FrameDump::Rgb RgbOf(const core::Vector3& v) { return {v.x, v.y, v.z}; }

FrameDump::Mesh MeshOf(const Mesh& mesh) {
  FrameDump::Mesh out;
  out.vertices.reserve(mesh.vertices.size() * out.floatsPerVertex);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const auto& p = mesh.vertices[i];
    const auto& n = mesh.normals[i];
    const Color c = mesh.colors.empty() ? Color::white() : mesh.colors[i];
    out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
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
  dump.sky = {sky.on,         RgbOf(sky.zenith), RgbOf(sky.horizon), RgbOf(sky.sun), RgbOf(sky.towardsSun),
              sky.sunDegrees, sky.fogStart,      sky.fogEnd};

  std::unordered_map<const Mesh*, std::uint32_t> meshIndex;
  auto drawsOf = [&](const std::vector<RenderFrame::MeshDraw>& draws, const std::vector<std::uint32_t>& picked) {
    std::vector<FrameDump::MeshDraw> out;
    out.reserve(picked.size());
    for (const std::uint32_t i : picked) {
      const RenderFrame::MeshDraw& draw = draws[i];
      const Mesh* mesh = draw.renderer->mesh.get();
      auto [at, added] = meshIndex.try_emplace(mesh, static_cast<std::uint32_t>(dump.meshes.size()));
      if (added) dump.meshes.push_back(MeshOf(*mesh));
      out.push_back({at->second, MatrixOf(draw.model), MatrixOf(draw.model.inverse().transpose()), RgbaOf(draw.tint)});
    }
    return out;
  };
  for (const RenderFrame::CameraPass& pass : frame.cameras) {
    FrameDump::Camera& camera = dump.cameras.emplace_back();
    if (pass.target) {
      auto known = std::find(captured.targets.begin(), captured.targets.end(), pass.target);
      if (known == captured.targets.end()) {
        captured.targets.push_back(pass.target);
        dump.targets.push_back({pass.target->width(), pass.target->height()});
        known = captured.targets.end() - 1;
      }
      camera.target = static_cast<std::int32_t>(known - captured.targets.begin());
    }
    camera.x = pass.x;
    camera.y = pass.y;
    camera.width = pass.width;
    camera.height = pass.height;
    camera.background = RgbaOf(pass.background);
    camera.eye = RgbOf(pass.eye);
    camera.view = MatrixOf(pass.view);
    camera.projection = MatrixOf(pass.projection);
    camera.opaque = drawsOf(frame.opaque, pass.opaque);
    for (const std::uint32_t i : pass.shadows) {
      camera.shadows.push_back({MatrixOf(frame.shadows[i].model), frame.shadows[i].strength});
    }
    camera.transparent = drawsOf(frame.transparent, pass.transparent);
    for (const RenderFrame::GlowSprite& glow : pass.glows) {
      camera.glows.push_back({RgbOf(glow.centre), glow.size, RgbaOf(glow.color)});
    }
  }
  return captured;
}

}  // namespace platform
