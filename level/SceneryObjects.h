#pragma once

#include "level/Scenery.h"

namespace platform {
class GameObject;
}  // namespace platform

/// Puts `scenery` under `parent` as one "Scenery" object holding a renderer per merged mesh:
/// no colliders (the scenery stands clear of where a car drives) and no shadows of its own.
/// Returns the "Scenery" object.
platform::GameObject& AddSceneryObjects(platform::GameObject& parent, const Scenery& scenery);
