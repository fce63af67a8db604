#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {

/// The open air of an outdoor scene: while live (enabled, on an active object) every camera
/// draws a sky gradient with the sun in it instead of its flat background colour, and far
/// geometry fades into the horizon colour, so the ground meets the sky instead of ending
/// in a void. Indoor scenes have none and keep their cameras' background colours.
///
/// The sun's direction is the renderer's lighting's; the defaults are a clear day.
class Atmosphere final : public Component {
 public:
  Color zenith{0.16f, 0.36f, 0.72f, 1};   ///< straight up
  Color horizon{0.74f, 0.82f, 0.90f, 1};  ///< at eye level and below; also the fog's colour
  Color sun{1.0f, 0.93f, 0.78f, 1};       ///< the disc and the glow round it
  float sunDegrees = 1.6f;                ///< the disc's angular radius (0.1..10)
  float fogStart = 60.0f;                 ///< nearer than this is clear (world units, 0 and up)
  float fogEnd = 320.0f;                  ///< this far and beyond is all horizon colour (above fogStart)

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
