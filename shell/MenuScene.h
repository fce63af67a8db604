#pragma once

namespace platform {
class Engine;
}
class GameCatalogues;

/// Builds the menu scene (build index 1): the menu controller with every screen of the
/// menu (main menu, garage, mode selection, level grid, settings, rating, quit
/// confirmation, the ad-loading and loading overlays), the coin balance and the
/// promotion tiles. The main menu shows first.
void BuildMenuScene(platform::Engine& engine, const GameCatalogues& catalogues);
