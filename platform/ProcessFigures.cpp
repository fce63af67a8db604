/*
 * Reads the calling thread's CPU time and the process's peak memory from the system, giving 0 when
 * a call fails.
 */
#include "platform/ProcessFigures.h"

#include <sys/resource.h>
#include <time.h>

namespace platform {

double ProcessFigures::ThreadCpuMilliseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
  // 2 s and 500000000 ns give 2500 ms.
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double ProcessFigures::PeakRssMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux gives kilobytes
}

}  // namespace platform
