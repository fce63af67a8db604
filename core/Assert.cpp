#include "core/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

[[noreturn]] void PrintAndAbort(const AssertFailure& failure) {
  std::fprintf(stderr, "parking: %s:%d: %s (failed check: %s)\n", failure.file, failure.line, failure.message,
               failure.condition);
  std::fflush(stderr);
  std::abort();
}

// Checks fail on any thread (the audio mixer's too), so the handler is read atomically.
std::atomic<AssertHandler> handler{&PrintAndAbort};

}  // namespace

AssertHandler SetAssertHandler(AssertHandler replacement) {
  return handler.exchange(replacement ? replacement : &PrintAndAbort);
}

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  handler.load()(AssertFailure{condition, message, file, line});
  // A handler that returns has nowhere safe to return to.
  PrintAndAbort(AssertFailure{condition, message, file, line});
}

}  // namespace core
