/*
 * Uploads each mesh into GL buffers the first time it is asked for and returns the same entry
 * afterwards. `Get` looks among the uploaded meshes, then among the refused ones, and only then
 * checks and uploads the mesh. In both maps a weak pointer tells the mesh first seen at an address
 * from a later one placed there. `Prune` drops the records of released meshes, and `Free` deletes
 * GL objects only while their context is still there to own them.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <cstddef>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

// One interleaved vertex of 12 floats, so a stride of 48 bytes: normal at byte 12, colour at 24,
// texture coordinate at 40. A new field also needs its own attribute pointer in `Get`.
struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
  float uv[2];
};

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

void GlMeshCache::Free(Entry& entry) {
  if (!gl::Owns(generation_)) return;  // the context went first and took them along
  gl::DeleteVertexArrays(1, &entry.vao);
  gl::DeleteBuffers(1, &entry.vertexBuffer);
  gl::DeleteBuffers(1, &entry.indexBuffer);
}

// `mesh` must not be null, as it is dereferenced to be checked. The returned pointer survives
// later uploads, because an unordered_map does not move its elements, and ends when this entry is
// pruned or replaced.
const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  const Mesh* key = mesh.get();
  auto found = entries_.find(key);
  if (found != entries_.end()) {
    if (found->second.mesh.lock() == mesh) return &found->second;
    Free(found->second);  // a released mesh's address, reused by a new one
    entries_.erase(found);
  }
  if (auto refused = refused_.find(key); refused != refused_.end()) {
    if (refused->second.lock() == mesh) return nullptr;
    refused_.erase(refused);
  }
  if (!mesh->IsValid()) {
    Log::Error("[Render] mesh '" + mesh->name +
               "' is not drawable (bad indices, normals, colours or texture coordinates); it is skipped");
    // Held weakly, so a refusal does not keep the mesh alive and lapses with it.
    refused_[key] = mesh;
    return nullptr;
  }

  std::vector<Vertex> vertices(mesh->vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const auto& p = mesh->vertices[i];
    const auto& n = mesh->normals[i];
    // Colours and texture coordinates are optional: white leaves a multiplied tint unchanged.
    const Color c = mesh->colors.empty() ? Color::white() : mesh->colors[i];
    const core::Vector2 t = mesh->uv.empty() ? core::Vector2{} : mesh->uv[i];
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {t.x, t.y}};
  }
  Entry entry;
  entry.mesh = mesh;
  entry.indexCount = static_cast<GLsizei>(mesh->indices.size());
  gl::GenVertexArrays(1, &entry.vao);
  gl::BindVertexArray(entry.vao);
  gl::GenBuffers(1, &entry.vertexBuffer);
  gl::BindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
  gl::GenBuffers(1, &entry.indexBuffer);
  // The vertex array records this binding, so it must be bound here and the index buffer must not
  // be unbound before it.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  gl::EnableVertexAttribArray(kPosition);
  gl::VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
  gl::EnableVertexAttribArray(kNormal);
  gl::VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  gl::EnableVertexAttribArray(kColor);
  gl::VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
  gl::EnableVertexAttribArray(kUv);
  gl::VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  gl::BindVertexArray(0);
  return &(entries_[key] = entry);
}

void GlMeshCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(refused_, [](const auto& item) { return item.second.expired(); });
}

}  // namespace platform
