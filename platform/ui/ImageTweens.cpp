#include "platform/ui/ImageTweens.h"

#include "platform/Engine.h"
#include "platform/ui/Image.h"

namespace platform {

TweenId TweenFillAmount(Engine& engine, Image& image, float to, double seconds, Ease ease,
                        std::function<void()> onComplete) {
  Tweens::Spec spec;
  spec.target = image.LifeToken();
  spec.from = image.fillAmount();
  spec.to = to;
  spec.duration = seconds;
  spec.ease = ease;
  // The raw pointer is safe: the tween is dropped once the image's life token expires.
  spec.apply = [target = &image](float amount) { target->SetFillAmount(amount); };
  spec.onComplete = std::move(onComplete);
  return engine.tweens().Start(std::move(spec));
}

}  // namespace platform
