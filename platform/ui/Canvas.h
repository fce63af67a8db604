#pragma once

#include "core/Vector2.h"
#include "platform/Component.h"
#include "platform/Screen.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiLayout.h"

namespace platform {

/// The root of a screen of widgets, laid out in reference units and scaled to the screen.
///
/// One reference unit is `scaleFactor()` pixels. By default the screen's shorter side spans
/// the reference resolution's shorter side, whichever way the screen is turned: a 720 x 1280
/// portrait phone and a 1280 x 720 landscape one draw the same widget at the same size, and
/// the longer side simply holds more units (1080 x 1920 of them on a 16:9 portrait screen).
/// Anchored widgets follow the real screen's corners and edges. With `ScaleMode::
/// MatchWidthOrHeight` the width ratio and the height ratio are blended instead (in log
/// space, so a screen twice as wide and half as tall with a match of 0.5 keeps a scale of
/// 1); that suits a screen that only ever turns one way. Top-level
/// widgets anchor to the safe area (the part of the screen clear of notches and system
/// bars) unless `fitSafeArea` is off, as for a full-screen background.
///
/// A canvas takes part in the pointer handling while it is live: it joins the engine's
/// event system when enabled and leaves when disabled. Canvases with a higher
/// `sortOrder` draw over, and take presses before, lower ones; a canvas object nested in
/// another canvas is a canvas of its own.
class Canvas : public Component {
 public:
  enum class ScaleMode {
    ShorterSide,         ///< the screen's shorter side spans the reference's shorter side
    MatchWidthOrHeight,  ///< `matchWidthOrHeight` blends the width and height ratios
  };

  int sortOrder = 0;
  core::Vector2 referenceResolution{1920, 1080};  ///< (reference units)
  ScaleMode scaleMode = ScaleMode::ShorterSide;
  /// With `ScaleMode::MatchWidthOrHeight`: 0 fits the width, 1 fits the height, between
  /// blends the two.
  float matchWidthOrHeight = 0;
  bool fitSafeArea = true;

  /// Screen pixels per reference unit.
  float scaleFactor() const;
  /// The screen area the top-level widgets anchor to (pixels).
  Rect area() const;
  /// The area's size in reference units.
  core::Vector2 referenceSize() const;
  UiFrame frame() const;

  static float ScaleFor(const Screen& screen, core::Vector2 referenceResolution, float matchWidthOrHeight);
  static float ShorterSideScaleFor(const Screen& screen, core::Vector2 referenceResolution);
  static Rect AreaFor(const Screen& screen, bool fitSafeArea);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
