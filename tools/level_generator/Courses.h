#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelSettings.h"

/// The number of levels the game ships.
inline constexpr int kLevelCount = 150;
/// The generator's fixed seed: change it only to re-draw every level on purpose.
inline constexpr std::uint64_t kDefaultSeed = 0x5EED0F9A2C1D4B37ull;

/// Draws level `index` on the difficulty curve, re-drawing until it passes every check.
/// `attempts` tells how many draws it took; nullopt (with `why`) only when none passed.
/// `layout`, when given, receives the pieces the level is made of, in order.
std::optional<LevelSettings> GenerateLevel(int index, std::uint64_t seed, int& attempts, std::string& why,
                                           std::vector<std::string>* layout = nullptr);
