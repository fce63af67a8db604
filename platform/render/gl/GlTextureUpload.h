#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/TextureMips.h"

namespace platform {

/// Uploads a mip-mapped 2D texture under the device's texture limit: the top `limit` levels
/// are never sent (the base is half or quarter size), and the GPU builds the levels below
/// it. `format` is GL_RED or GL_RGBA with 1 or 4 bytes a pixel, rows packed; `wrap` how it
/// is read past its edges (GL_CLAMP_TO_EDGE or GL_REPEAT). Leaves the texture bound to
/// GL_TEXTURE_2D's unit 0 unbound again; returns the base that went up.
TextureMips::Base UploadMipmappedTexture(GLuint texture, GLenum format, const std::vector<std::uint8_t>& pixels,
                                         int width, int height, int textureLimit, GLenum wrap = GL_CLAMP_TO_EDGE);

}  // namespace platform
