#include "platform/ui/ImageTweens.h"

#include "platform/Engine.h"
#include "platform/ui/Image.h"

namespace platform {

TweenId TweenFillAmount(Engine& engine, Image& image, float to, double seconds, Ease ease,
                        std::function<void()> onComplete) {
  Tweens::Spec tween;
  tween.target = image.LifeToken();
  tween.from = image.fillAmount();
  tween.to = to;
  tween.duration = seconds;
  tween.ease = ease;
  // The raw pointer is safe: the tween is dropped once the image's life token expires.
  tween.apply = [target = &image](float amount) { target->SetFillAmount(amount); };
  tween.onComplete = std::move(onComplete);
  return engine.tweens().Start(std::move(tween));
}

}  // namespace platform
