#pragma once

/// Where the standard banner sits on the screen.
enum class BannerPosition { Top, TopRight, BottomLeft };
