/*
 * Installs an assert handler that throws and puts the previous one back on destruction, so nested
 * instances must end in reverse order.
 */
#include "platform/testing/ThrowingAssertHandler.h"

#include <stdexcept>

namespace platform {

namespace {

[[noreturn]] void Throw(const core::AssertFailure& failure) { throw std::logic_error(failure.message); }

}  // namespace

ThrowingAssertHandler::ThrowingAssertHandler() : previous_(core::SetAssertHandler(&Throw)) {}

ThrowingAssertHandler::~ThrowingAssertHandler() { core::SetAssertHandler(previous_); }

}  // namespace platform
