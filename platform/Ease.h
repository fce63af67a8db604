#pragma once

#include <string_view>

namespace platform {

/// Ease curves of the tween facility: map progress 0..1 to a blend factor (which may
/// overshoot for the back and elastic curves).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  OutBounce,
};

float Evaluate(Ease ease, float t);
/// Parses a curve's name ("Linear", "OutBack", ...); false when unknown.
bool ParseEase(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace platform
