#pragma once

#include "platform/SceneTable.h"

/// The game's scene table by build index. Empty until the scenes are built.
platform::SceneTable GameScenes();
