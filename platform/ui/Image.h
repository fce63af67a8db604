#pragma once

#include <memory>
#include <string>

#include "core/Mathf.h"
#include "platform/ui/Graphic.h"

namespace platform {

class RenderTexture;

enum class ImageType {
  Simple,  ///< the whole sprite
  Filled,  ///< only the part that `fillAmount` uncovers
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A sprite (or a camera's off-screen picture) on a canvas, optionally partly filled: the
/// parking bar, the revive countdown, the loading bar.
class Image : public Graphic {
 public:
  /// The sprite's name in the game's sprite set; empty draws a plain `color` rectangle.
  std::string sprite;
  /// When set, the picture of this off-screen target is drawn instead of the sprite (the
  /// rear-view camera).
  std::shared_ptr<RenderTexture> renderTexture;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  ///< Radial360 only
  bool preserveAspect = false;

  /// The uncovered fraction, 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Clamped into 0..1 (an overshooting ease cannot overfill the bar).
  void SetFillAmount(float amount) { fillAmount_ = core::Mathf::Clamp01(amount); }

 private:
  float fillAmount_ = 1;
};

}  // namespace platform
