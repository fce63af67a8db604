/*
 * Gives a render texture its GL framebuffer, made of a colour texture and a depth renderbuffer of
 * the texture's size, and parks it in the texture's backend slot. For first asks Existing for a
 * usable target and builds one if there is none. The marker in the slot tells this backend's
 * objects from others, and the generation tells a target of the present context from one whose GL
 * names died with an earlier context.
 */
#include "platform/render/gl/GlRenderTarget.h"

#include <string>

#include "platform/Log.h"
#include "platform/render/RenderTexture.h"

namespace platform {
namespace {

/// Marks the slots this backend fills, so a slot holding anything else is never cast.
struct Slot {
  static constexpr unsigned kMagic = 0x474c5254u;  // "GLRT"
  unsigned magic = kMagic;
  std::unique_ptr<GlRenderTarget> target;
};

Slot* OurSlot(const RenderTexture& texture) {
  // A backend slot is an opaque pointer; this backend only ever stores a Slot there and
  // checks the marker before trusting it.
  auto* slot = static_cast<Slot*>(texture.backendSlot().get());
  return slot && slot->magic == Slot::kMagic ? slot : nullptr;
}

}  // namespace

// An empty or foreign slot, a slot without a target and a target from an earlier context all give
// null, which For takes as the signal to build anew.
GlRenderTarget* GlRenderTarget::Existing(const RenderTexture& texture) {
  Slot* slot = OurSlot(texture);
  if (!slot || !slot->target || !gl::Owns(slot->target->generation_)) return nullptr;
  return slot->target.get();
}

GlRenderTarget* GlRenderTarget::For(RenderTexture& texture) {
  if (GlRenderTarget* existing = Existing(texture)) return existing;
  std::unique_ptr<GlRenderTarget> target(new GlRenderTarget());
  target->width_ = texture.width();
  target->height_ = texture.height();
  // Set before the first GL name is made, so that an early return lets the destructor free what
  // was created.
  target->generation_ = gl::Generation();

  gl::GenTextures(1, &target->color_);
  gl::BindTexture(GL_TEXTURE_2D, target->color_);
  // Null pixels reserve storage with undefined contents; the camera's clear fills it.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->width_, target->height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There is one level and no mipmaps. GL's default minifying filter expects mipmaps, and with it
  // the texture would be incomplete and could not be sampled properly.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::BindTexture(GL_TEXTURE_2D, 0);

  gl::GenRenderbuffers(1, &target->depth_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, target->depth_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->width_, target->height_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, 0);

  gl::GenFramebuffers(1, &target->framebuffer_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->color_, 0);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth_);
  const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
  // The screen's framebuffer is bound again, so a caller that wants to draw into the new target
  // has to bind it itself.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // On refusal the unique_ptr destroys the half-made target and the slot stays as it was, so the
  // next call tries again.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("[Render] the driver refuses a framebuffer for render texture '" + texture.name() + "' (" +
               std::to_string(texture.width()) + "x" + std::to_string(texture.height()) + "); it stays empty");
    return nullptr;
  }
  auto slot = std::make_shared<Slot>();
  slot->target = std::move(target);
  // Taken before the slot is moved away; the target itself stays at the same heap address.
  GlRenderTarget* made = slot->target.get();
  texture.SetBackendSlot(std::move(slot));
  return made;
}

GlRenderTarget::~GlRenderTarget() {
  if (!gl::Owns(generation_)) return;  // the context is gone and took these with it
  if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
  if (color_) gl::DeleteTextures(1, &color_);
  if (depth_) gl::DeleteRenderbuffers(1, &depth_);
}

}  // namespace platform
