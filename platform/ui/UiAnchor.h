#pragma once

#include "core/Vector2.h"

namespace platform {

/// Points of a parent rectangle a widget is placed from, 0..1 across and up.
struct UiAnchor {
  static constexpr core::Vector2 TopLeft{0, 1};
  static constexpr core::Vector2 Top{0.5f, 1};
  static constexpr core::Vector2 TopRight{1, 1};
  static constexpr core::Vector2 Left{0, 0.5f};
  static constexpr core::Vector2 Centre{0.5f, 0.5f};
  static constexpr core::Vector2 Right{1, 0.5f};
  static constexpr core::Vector2 BottomLeft{0, 0};
  static constexpr core::Vector2 Bottom{0.5f, 0};
  static constexpr core::Vector2 BottomRight{1, 0};
};

}  // namespace platform
