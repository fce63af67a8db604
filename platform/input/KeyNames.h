#pragma once

#include <optional>
#include <string_view>

#include "platform/input/Key.h"

namespace platform {

/// The key's name as written in files ("W", "Alpha1", "UpArrow", "Escape"); "None" for no key.
std::string_view KeyName(Key key);
/// The key with that name (case matters), or nothing; "None" and "Count" name no key.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace platform
