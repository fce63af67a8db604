#pragma once

#include "core/Event.h"
#include "platform/Component.h"
#include "platform/Tweens.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

/// The revive offer: a countdown bar, a revive button for a rewarded video, and a decline
/// button that appears only once the bar is full (4 s).
class RevivePanel : public platform::Component {
 public:
  /// Raised when the player declines an offer, before the level fails (an input recording
  /// writes it down).
  static core::Event<> OnDeclined;
  /// Raised when the player asks for the revive video (an input recording writes it down).
  static core::Event<> OnVideoAsked;

  platform::GameObject* nothaksButton = nullptr;  ///< the decline button
  platform::Image* fillBar = nullptr;             ///< the countdown bar

  void ActivateNoThanksButton();
  /// Declines: the level fails and the offer closes.
  void NothanksButton();
  /// Asks for a rewarded video whose reward revives the car.
  void ReviveButton();

 protected:
  /// Every showing restarts the countdown.
  void OnEnable() override;
  /// A closed offer's countdown ends with it, so it cannot show the decline button of a
  /// later offer early.
  void OnDisable() override;

 private:
  platform::TweenId countdown_;
};
