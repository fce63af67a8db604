/*
 * Copies a framebuffer into memory as RGBA rows from the top down, and writes such pixels out as a
 * PNG. Reading needs a current GL context and leaves framebuffer 0 bound, so a caller drawing
 * elsewhere must bind its target again. Writing uses no GL and can happen later.
 */
#include "platform/render/gl/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/render/gl/GlApi.h"

namespace platform {

Pixels ReadFramebufferPixels(unsigned framebuffer, int width, int height) {
  Pixels pixels;
  // The result keeps its zero size, which `WritePng` refuses with an error.
  if (width <= 0 || height <= 0) return pixels;
  pixels.width = width;
  pixels.height = height;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (framebuffer == 0) gl::ReadBuffer(GL_BACK);
  GLint samples = 0;
  // The answer is about the framebuffer bound for drawing, so this must come after the bind above.
  gl::GetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  GLuint resolved = 0, colour = 0;
  if (samples > 0) {
    // A multisampled screen is read through a plain copy: reading it directly may give one
    // sample per pixel (Mesa's off-screen surfaces do), which loses the smoothed edges.
    gl::GenRenderbuffers(1, &colour);
    gl::BindRenderbuffer(GL_RENDERBUFFER, colour);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl::GenFramebuffers(1, &resolved);
    // Binds for drawing only: the source has to stay bound for reading until the blit has copied
    // from it.
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    gl::FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolved);
  }
  // Rows must be packed as tightly as the buffer was sized; an alignment of 8 set elsewhere would
  // pad odd widths and write past its end.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (resolved != 0) {
    gl::DeleteFramebuffers(1, &resolved);
    gl::DeleteRenderbuffers(1, &colour);
  }
  // GL's first row is the bottom one; image files start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  pixels.rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    // With a height of 3, output row 0 comes from GL row 2.
    std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                pixels.rgba.data() + static_cast<std::size_t>(y) * row);
  }
  return pixels;
}

Pixels ReadScreenPixels(int width, int height) { return ReadFramebufferPixels(0, width, height); }

bool WritePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    error = "[Render] nothing to write to " + file.string() + ": the picture is empty";
    return false;
  }
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 3);
  // Alpha is left out because what blending leaves there would make parts of the PNG see-through.
  for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
    rgb.insert(rgb.end(), {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]});
  if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 3, rgb.data(), pixels.width * 3)) {
    error = "[Render] cannot write the screenshot " + file.string() + "; check the folder exists and is writable";
    return false;
  }
  return true;
}

}  // namespace platform
