#pragma once

#include <deque>

#include "platform/render/gl/GlApi.h"

namespace platform {

/// Keeps the CPU at most `limit` frames ahead of the drawing.
///
/// A GL driver queues the frames it is handed and draws them later. A real window's swap
/// waits for the display and so holds the queue short, but an off-screen surface's swap
/// waits for nothing: a software rasteriser (Mesa's llvmpipe) then queues dozens of frames,
/// each with its binned triangles, which is memory for no frame gained. A fence after each
/// frame and a wait on the oldest one past the limit keep the queue as short as a window's.
/// Needs a current GL context with its functions loaded; fences of a context that went are
/// left alone.
class GlFramesInFlight {
 public:
  static constexpr int kDefaultLimit = 1;  // as a double-buffered swap chain

  explicit GlFramesInFlight(int limit = kDefaultLimit);
  GlFramesInFlight(const GlFramesInFlight&) = delete;
  GlFramesInFlight& operator=(const GlFramesInFlight&) = delete;
  ~GlFramesInFlight();

  /// Marks the end of the frame just handed to the driver, then waits until no more than
  /// `limit` frames are still to be drawn.
  void FrameHandedOver();
  /// Frames handed over whose drawing may not have finished.
  int pending() const { return static_cast<int>(fences_.size()); }
  int limit() const { return limit_; }
  /// Deletes the fences while their context is still current (the window is closing).
  void Clear();

 private:
  int limit_;
  unsigned generation_ = 0;
  std::deque<GLsync> fences_;
};

}  // namespace platform
