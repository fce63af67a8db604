#pragma once

#include <memory>
#include <unordered_map>

#include "platform/Mesh.h"
#include "platform/render/gl/GlApi.h"

namespace platform {

/// The meshes on the GPU: each mesh is uploaded the first time it is drawn and kept
/// while the game holds it. Meshes never change once drawn, so the upload is never redone.
///
/// Entries are keyed by the mesh's address and hold a weak pointer to it, so a mesh
/// released by the game (and a new one that happens to reuse its address) is noticed:
/// the stale entry is replaced, and `Prune` frees the ones whose mesh is gone.
class GlMeshCache {
 public:
  /// A mesh ready to draw: bind `vao`, then draw `indexCount` unsigned-int indices.
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
  };

  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  ~GlMeshCache();

  /// The uploaded mesh, uploading it now if needed. Null for a mesh that is not valid
  /// (`Mesh::IsValid`), which is logged once and then skipped.
  const Entry* Get(const std::shared_ptr<const Mesh>& mesh);
  /// Frees the entries whose mesh the game has released.
  void Prune();
  std::size_t size() const { return entries_.size(); }

  /// Vertex layout shared with the mesh shader: position, normal, colour, texture coordinate.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kNormal = 1;
  static constexpr GLuint kColor = 2;
  static constexpr GLuint kUv = 3;

 private:
  void Free(Entry& entry);

  std::unordered_map<const Mesh*, Entry> entries_;
  std::unordered_map<const Mesh*, std::weak_ptr<const Mesh>> refused_;
  unsigned generation_ = gl::Generation();
};

}  // namespace platform
