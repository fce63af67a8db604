#pragma once

#include <cstdint>

namespace platform {

/// Layers 0 to 31; a layer mask has bit n set for layer n.
namespace Layers {
inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
inline constexpr std::uint32_t kAll = 0xFFFFFFFFu;
/// Ray casts skip the "ignore ray cast" layer unless asked otherwise.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
constexpr std::uint32_t Mask(int layer) { return 1u << layer; }
}  // namespace Layers

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  ///< the physics world's `queriesHitTriggers` setting (on by default)
  Ignore,
  Collide,
};

}  // namespace platform
