#pragma once

#include <functional>

#include "platform/Ease.h"
#include "platform/Tweens.h"

namespace platform {

class Engine;
class Image;

/// Tweens an image's fill amount from its current value to `to` over `seconds` of game
/// time, then calls `onComplete`. The tween stops silently if the image is removed.
TweenId TweenFillAmount(Engine& engine, Image& image, float to, double seconds, Ease ease,
                        std::function<void()> onComplete = {});

}  // namespace platform
