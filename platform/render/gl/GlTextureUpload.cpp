#include "platform/render/gl/GlTextureUpload.h"

namespace platform {

TextureMips::Base UploadMipmappedTexture(GLuint texture, GLenum format, const std::vector<std::uint8_t>& pixels,
                                         int width, int height, int textureLimit, GLenum wrap) {
  const int channels = format == GL_RED ? 1 : 4;
  const GLint internalFormat = format == GL_RED ? GL_R8 : GL_RGBA8;
  const TextureMips::Base base = TextureMips::Choose(width, height, textureLimit);
  // Reduced on the processor: the skipped levels must never take GPU memory, which is the
  // whole point of the limit on a device that is short of it.
  const std::vector<std::uint8_t> reduced =
      base.skipped > 0 ? TextureMips::Reduce(pixels, width, height, channels, base) : std::vector<std::uint8_t>{};
  const std::vector<std::uint8_t>& upload = base.skipped > 0 ? reduced : pixels;
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, internalFormat, base.width, base.height, 0, format, GL_UNSIGNED_BYTE, upload.data());
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl::GenerateMipmap(GL_TEXTURE_2D);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
  gl::BindTexture(GL_TEXTURE_2D, 0);
  return base;
}

}  // namespace platform
