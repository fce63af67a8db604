#pragma once

#include "platform/SceneTable.h"

inline constexpr int kBootScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kPlayScene = 2;

#include <functional>

namespace platform {
class Engine;
}

/// Adds objects to every play scene right after it is assembled (the autopilot, an input
/// recorder or a replay), so they ride along with the scene the player would get.
using PlaySceneExtras = std::function<void(platform::Engine&)>;

/// The game's scene table by build index: 0 boot, 1 menu, 2 play.
platform::SceneTable GameScenes(PlaySceneExtras playSceneExtras = {});
