#pragma once

namespace platform {
class Engine;
}

/// Assembles the play scene (build index 2): the level controller with every widget, panel,
/// camera rig and marker it is wired to. The level and the car themselves are made by the
/// level controller when it starts.
void BuildPlayScene(platform::Engine& engine);
