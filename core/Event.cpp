#include "core/Event.h"

namespace core {

// The event is a template; building the parameterless one here checks every member compiles
// even before a game folder uses it.
template class Callback<>;
template class Event<>;

}  // namespace core
