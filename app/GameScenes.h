#pragma once

#include "platform/SceneTable.h"

inline constexpr int kBootScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kPlayScene = 2;
inline constexpr int kBallScene = 3;
inline constexpr int kSceneCount = 4;

#include <functional>

namespace platform {
class Engine;
}
class GameCatalogues;

/// Adds objects to a scene right after it is assembled (the autopilot, an input recorder or
/// a replay), so they ride along with the scene the player would get.
using SceneExtras = std::function<void(platform::Engine&)>;
using PlaySceneExtras = SceneExtras;

/// The game's scene table by build index: 0 boot, 1 menu, 2 play, 3 the pickup ball scene.
/// Every scene builder is handed `catalogues`, which must outlive the table and every scene
/// it builds. `playSceneExtras` rides along with every play scene, `ballSceneExtras` with
/// every ball scene.
platform::SceneTable GameScenes(const GameCatalogues& catalogues, PlaySceneExtras playSceneExtras = {},
                                SceneExtras ballSceneExtras = {});
