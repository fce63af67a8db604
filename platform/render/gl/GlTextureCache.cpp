#include "platform/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/gl/GlTextureUpload.h"

namespace platform {
namespace {

// From EXT_texture_filter_anisotropic (core in GL 4.6), which the core header may lack.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
constexpr float kAnisotropyWanted = 8.0f;  // plenty for a floor seen at a low angle

bool HasExtension(const char* name) {
  GLint count = 0;
  gl::GetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(gl::GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

/// A rasterizer on the processor (Mesa's llvmpipe and softpipe, SwiftShader): there an
/// anisotropic read costs several plain ones, for every pixel of the floor.
bool DrawsInSoftware() {
  const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  if (!renderer) return false;
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"}) {
    if (std::strstr(renderer, name)) return true;
  }
  return false;
}

}  // namespace

GlTextureCache::GlTextureCache() {
  if (!gl::Loaded()) return;
  if (!DrawsInSoftware() &&
      (HasExtension("GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic"))) {
    float most = 1;
    gl::GetFloatv(kMaxTextureMaxAnisotropy, &most);
    anisotropy_ = std::clamp(most, 1.0f, kAnisotropyWanted);
  }
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

void GlTextureCache::Free(Entry& entry) const {
  if (entry.name && gl::Owns(generation_)) gl::DeleteTextures(1, &entry.name);
  entry.name = 0;
}

void GlTextureCache::Upload(const Texture& texture, Entry& entry) const {
  const TextureMips::Base base = UploadMipmappedTexture(entry.name, GL_RGBA, texture.pixels, texture.width,
                                                        texture.height, textureLimit_, GL_REPEAT);
  entry.uploaded = {base.width, base.height};
  if (anisotropy_ > 1.0f) {
    gl::BindTexture(GL_TEXTURE_2D, entry.name);
    gl::TexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, anisotropy_);
    gl::BindTexture(GL_TEXTURE_2D, 0);
  }
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture || !gl::Owns(generation_)) return 0;
  const Texture* key = texture.get();
  if (auto found = entries_.find(key); found != entries_.end()) {
    if (found->second.texture.lock() == texture) return found->second.name;
    Free(found->second);  // a released texture's address, reused by a new one
    entries_.erase(found);
  }
  if (!texture->IsValid()) return 0;  // the frame builder leaves these off already
  Entry entry;
  entry.texture = texture;
  gl::GenTextures(1, &entry.name);
  Upload(*texture, entry);
  return (entries_[key] = entry).name;
}

void GlTextureCache::SetTextureLimit(int textureLimit) {
  if (textureLimit == textureLimit_) return;
  textureLimit_ = textureLimit;
  for (auto& [key, entry] : entries_) {
    // A texture the game let go is only freed; the next `Get` of a new one uploads it.
    if (const std::shared_ptr<const Texture> texture = entry.texture.lock()) Upload(*texture, entry);
  }
}

void GlTextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

GlTextureCache::Size GlTextureCache::UploadedSize(const Texture& texture) const {
  const auto found = entries_.find(&texture);
  return found == entries_.end() ? Size{} : found->second.uploaded;
}

}  // namespace platform
