#pragma once

namespace platform {

/// The figures a frame report gives about the process, measured one way for the game and
/// for the plain GL program it is held against.
class ProcessFigures {
 public:
  /// CPU time the calling thread has used (ms): its own work, not time spent waiting on
  /// other threads (a software rasteriser draws on threads of its own). 0 when unknown.
  static double ThreadCpuMilliseconds();
  /// The most resident memory the process has had (MB). 0 when unknown.
  static double PeakRssMegabytes();
};

}  // namespace platform
