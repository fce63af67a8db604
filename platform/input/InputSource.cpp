#include "platform/input/InputSource.h"

namespace platform {

// Defined here so the class has one home for its virtual table.
InputSource::~InputSource() = default;

}  // namespace platform
