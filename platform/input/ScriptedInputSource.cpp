/*
 * Moves the queued events to the end of the caller's batch, then empties the queue.
 */
#include "platform/input/ScriptedInputSource.h"

#include <iterator>

namespace platform {

void ScriptedInputSource::Poll(InputEvents& out) {
  out.insert(out.end(), std::make_move_iterator(queued_.begin()), std::make_move_iterator(queued_.end()));
  queued_.clear();
}

}  // namespace platform
