#include "app/GameScenes.h"

platform::SceneTable GameScenes() { return {}; }
