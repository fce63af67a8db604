#pragma once

#include "platform/SceneTable.h"

inline constexpr int kBootScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kPlayScene = 2;

/// The game's scene table by build index: 0 boot, 1 menu, 2 play.
platform::SceneTable GameScenes();
