#include "platform/render/gl/GlFramesInFlight.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// Long enough for any frame a driver really draws; a lost fence then costs one second, not
// a hang.
constexpr std::uint64_t kLongestWaitNanoseconds = 1'000'000'000;

}  // namespace

GlFramesInFlight::GlFramesInFlight(int limit) : limit_(std::max(limit, 1)) {}

GlFramesInFlight::~GlFramesInFlight() { Clear(); }

void GlFramesInFlight::Clear() {
  if (gl::Owns(generation_)) {
    for (GLsync fence : fences_) gl::DeleteSync(fence);
  }
  fences_.clear();
}

void GlFramesInFlight::FrameHandedOver() {
  if (!gl::Loaded()) return;
  if (!gl::Owns(generation_)) {
    Clear();  // a new context: the old one's fences went with it
    generation_ = gl::Generation();
  }
  if (GLsync fence = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(fence);
  while (static_cast<int>(fences_.size()) > limit_) {
    GLsync oldest = fences_.front();
    fences_.pop_front();
    // The flush bit hands the fence itself to the driver, so the wait cannot wait on a
    // command still sitting in the context.
    (void)gl::ClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNanoseconds);
    gl::DeleteSync(oldest);
  }
}

}  // namespace platform
