#pragma once

#include <array>
#include <string_view>
#include <vector>

/// One of the game's sounds as a recipe: a name (the file is <name>.wav) and a function that
/// renders it as mono samples from -1 to 1 at the given rate. Every recipe is fixed: no
/// clock, no outside random numbers, so the same build writes the same files every time.
struct ClipRecipe {
  std::string_view name;
  std::vector<float> (*render)(int sampleRate);
};

/// The rate the clips are written at: plenty for car noises and beeps, small files.
inline constexpr int kClipSampleRate = 22050;  ///< (Hz)

/// A recipe for every name the game's clip library asks for.
const std::array<ClipRecipe, 13>& ClipRecipes();
