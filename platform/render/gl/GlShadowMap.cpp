/*
 * Creates, resizes and frees a depth texture with its framebuffer. `Prepare` comes before any use
 * of the names: it returns early when the size and GL generation still match, and otherwise frees
 * and rebuilds both.
 */
#include "platform/render/gl/GlShadowMap.h"

#include <string>

#include "platform/Log.h"

namespace platform {

GlShadowMap::~GlShadowMap() { Free(); }

void GlShadowMap::Free() {
  // If the generation no longer owns the names they are forgotten without a delete. Zeroing them
  // makes a repeated call harmless.
  if (gl::Owns(generation_)) {
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (depth_) gl::DeleteTextures(1, &depth_);
  }
  framebuffer_ = depth_ = 0;
  size_ = 0;
}

bool GlShadowMap::Prepare(int size) {
  if (refused_ || size <= 0) return false;
  if (size == size_ && gl::Owns(generation_)) return true;
  Free();
  generation_ = gl::Generation();
  gl::GenTextures(1, &depth_);
  gl::BindTexture(GL_TEXTURE_2D, depth_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Reads return the result of a comparison, not a depth: 1 where the reference is at or nearer
  // than the stored value.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::BindTexture(GL_TEXTURE_2D, 0);

  gl::GenFramebuffers(1, &framebuffer_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // Depth only: no colour to write or read.
  const GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
  // Framebuffer 0 is left bound after a rebuild, so callers bind their own target afterwards.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // A refused texture format leaves its error behind; it must not be read as a later call's.
    for (int i = 0; i < 8 && gl::GetError() != GL_NO_ERROR; ++i) {
    }
    Log::Error("[Render] the driver refuses a " + std::to_string(size) + "x" + std::to_string(size) +
               " depth texture for the sun's shadows; bodies get blob shadows instead");
    // `Free` leaves `refused_` alone, so later calls stop at the first check.
    Free();
    refused_ = true;
    return false;
  }
  size_ = size;
  return true;
}

}  // namespace platform
