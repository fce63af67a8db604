/*
 * Works out how many pixels a reference unit takes and which part of the screen the widgets anchor
 * to. The static functions do the arithmetic on the values they are given, and the members pass
 * them the engine's current screen. Nothing is cached, so a changed screen shows in the next call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "core/Mathf.h"
#include "platform/Engine.h"
#include "platform/ui/EventSystem.h"

namespace platform {

float Canvas::ScaleFor(const Screen& screen, core::Vector2 referenceResolution, float matchWidthOrHeight) {
  // Sizes of zero or less would break the division or the logarithm.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
  const float logWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
  // A 3840 x 1080 screen against 1920 x 1080 gives logarithms 1 and 0; a match of 0.5 blends them
  // to 0.5, a scale of about 1.41.
  return std::exp2(core::Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

float Canvas::ShorterSideScaleFor(const Screen& screen, core::Vector2 referenceResolution) {
  const float reference = std::min(referenceResolution.x, referenceResolution.y);
  const int shorter = std::min(screen.width, screen.height);
  if (reference <= 0 || shorter <= 0) return 1;
  // For a 720 x 1280 screen and a 1920 x 1080 reference this is 720 / 1080, about 0.67.
  return static_cast<float>(shorter) / reference;
}

Rect Canvas::AreaFor(const Screen& screen, bool fitSafeArea) {
  const Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  if (!fitSafeArea || screen.safeWidth <= 0 || screen.safeHeight <= 0) return whole;
  return {static_cast<float>(screen.safeX), static_cast<float>(screen.safeY), static_cast<float>(screen.safeWidth),
          static_cast<float>(screen.safeHeight)};
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ShorterSide) return ShorterSideScaleFor(engine().screen(), referenceResolution);
  return ScaleFor(engine().screen(), referenceResolution, matchWidthOrHeight);
}

Rect Canvas::area() const { return AreaFor(engine().screen(), fitSafeArea); }

// The scale comes from the whole screen, so a smaller safe area holds fewer units and does not
// shrink the widgets.
core::Vector2 Canvas::referenceSize() const { return area().size() / scaleFactor(); }

UiFrame Canvas::frame() const {
  const float scale = scaleFactor();
  return {area(), {scale, scale}, true};
}

void Canvas::OnEnable() { engine().ui().Register(*this); }
void Canvas::OnDisable() { engine().ui().Unregister(*this); }

}  // namespace platform
