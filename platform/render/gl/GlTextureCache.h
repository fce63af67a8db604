#pragma once

#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"
#include "platform/render/gl/GlApi.h"

namespace platform {

/// The mesh textures on the GPU: each uploaded the first time it is drawn, mip-mapped and
/// repeating, read trilinearly (and anisotropically where the driver offers it on a GPU;
/// a software rasterizer pays too much for it), and kept
/// while the game holds it. Every upload obeys the device's texture limit; a new limit
/// uploads them all again, smaller or larger.
///
/// Keyed like `GlMeshCache`: by address, with a weak pointer that notices a released
/// texture (whose address a new one may reuse).
class GlTextureCache {
 public:
  GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;
  ~GlTextureCache();

  /// The uploaded texture, uploading it now if needed; null for one that is not valid
  /// (`Texture::IsValid`).
  GLuint Get(const std::shared_ptr<const Texture>& texture);
  /// Uploads everything again when the limit differs from the one it went up under.
  void SetTextureLimit(int textureLimit);
  int textureLimit() const { return textureLimit_; }
  /// Frees the textures the game has released.
  void Prune();

  /// The size a texture went to the GPU at (pixels), 0 by 0 for one not uploaded.
  struct Size {
    int width = 0;
    int height = 0;
  };
  Size UploadedSize(const Texture& texture) const;
  std::size_t size() const { return entries_.size(); }
  /// The anisotropy textures are read with (1: none).
  float anisotropy() const { return anisotropy_; }

 private:
  struct Entry {
    std::weak_ptr<const Texture> texture;
    GLuint name = 0;
    Size uploaded;
  };
  void Upload(const Texture& texture, Entry& entry) const;
  void Free(Entry& entry) const;

  std::unordered_map<const Texture*, Entry> entries_;
  float anisotropy_ = 1;  // the most the driver allows, 1 without the extension
  int textureLimit_ = 0;
  unsigned generation_ = gl::Generation();
};

}  // namespace platform
