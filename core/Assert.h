#pragma once

/// PARKING_ASSERT(condition, message): a check on what a caller promised, on in debug and
/// test builds (PARKING_ASSERTIONS=1) and compiled out when PARKING_ASSERTIONS is 0. The
/// message says what the caller did wrong, in plain words.
///
/// A failed check goes to the assertion handler (see core::SetAssertHandler). The handler
/// may throw (tests do, to check that a refused call is refused); if it returns, the
/// program ends, since the code after the check cannot run safely.
#ifndef PARKING_ASSERTIONS
#define PARKING_ASSERTIONS 1
#endif

#if PARKING_ASSERTIONS
#define PARKING_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::core::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so a check cannot rot and its names count as used.
#define PARKING_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif

namespace core {

/// What a failed check tells the handler.
struct AssertFailure {
  const char* condition;  ///< the source text of the check
  const char* message;    ///< what the caller did wrong
  const char* file;
  int line;
};

/// Called with each failed check. The default writes one line to standard error and aborts.
using AssertHandler = void (*)(const AssertFailure& failure);

/// Installs `handler` (null puts the default back) and returns the one it replaces.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Hands a failed check to the handler; ends the program if the handler returns.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace core
