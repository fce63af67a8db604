/*
 * Helpers for building simple scenery. Append merges coloured parts into one mesh, and Solid then
 * turns a finished mesh into a child object with a renderer, so a shape of many parts needs just
 * one object.
 */
#include "shell/Scenery.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace scenery {

platform::GameObject& Solid(platform::Engine& engine, platform::GameObject& parent, const std::string& name,
                            platform::Mesh mesh, core::Vector3 centre, platform::Color color) {
  platform::GameObject& part = engine.CreateObject(name, &parent.transform());
  part.transform().SetLocalPosition(centre);
  auto& renderer = part.AddComponent<platform::MeshRenderer>();
  // The mesh is moved into shared, constant storage, so it has to be complete before Solid is
  // called.
  renderer.mesh = std::make_shared<const platform::Mesh>(std::move(mesh));
  renderer.color = color;
  renderer.castShadows = false;
  return part;
}

void Append(platform::Mesh& into, const platform::Mesh& part, core::Vector3 offset, core::Quaternion turn,
            platform::Color color) {
  // Parts without colours of their own take the paint; a mesh with some coloured
  // vertices needs a colour on every one.
  if (into.colors.empty() && !into.vertices.empty()) into.colors.assign(into.vertices.size(), platform::Color::white());
  // Taken before any vertex is added, since the part's indices count from its own start: if 24
  // vertices are already present, its index 0 becomes 24.
  const auto first = static_cast<std::uint32_t>(into.vertices.size());
  for (std::size_t i = 0; i < part.vertices.size(); ++i) {
    // The part turns about its own origin first and is then moved. Normals only turn, and there
    // must be one for each vertex.
    into.vertices.push_back(offset + turn * part.vertices[i]);
    into.normals.push_back(turn * part.normals[i]);
    const platform::Color own = part.colors.empty() ? platform::Color::white() : part.colors[i];
    into.colors.push_back({own.r * color.r, own.g * color.g, own.b * color.b, own.a * color.a});
  }
  for (const std::uint32_t index : part.indices) into.indices.push_back(first + index);
  into.RecalculateBounds();
}

}  // namespace scenery
