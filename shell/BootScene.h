#pragma once

namespace platform {
class Engine;
}
class GameCatalogues;
struct AdSettings;

/// The boot scene (build index 0): the boot screen with the game's name and the loading
/// bar, `LoadScene` on it, and the two dormant service objects it wakes: the ad
/// coordinator's and the device-quality one.
void BuildBootScene(platform::Engine& engine, const GameCatalogues& catalogues);

/// The ad settings the game ships with, read once per process (a bad file is logged and
/// the defaults are used).
const AdSettings& ShippedAdSettings();
