#pragma once

namespace platform {
class Engine;
}
class GameCatalogues;

/// Assembles the play scene (build index 2): the level controller with every widget, panel,
/// camera rig and marker it is wired to. The level and the car themselves are made by the
/// level controller when it starts, from `catalogues`.
void BuildPlayScene(platform::Engine& engine, const GameCatalogues& catalogues);
