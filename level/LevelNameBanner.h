#pragma once

#include "platform/Component.h"

class LevelCatalogue;

namespace platform {
class GameObject;
class Image;
class Text;
class UiFactory;
}  // namespace platform

/// The level's name across the play interface as the level starts: shown for two seconds
/// of game time, fading out over the last part, then gone. It takes no presses, so a
/// player who drives off at once is never held up.
class LevelNameBanner : public platform::Component {
 public:
  static constexpr double kShowSeconds = 2.0;
  static constexpr double kFadeSeconds = 0.5;

  /// The banner on the play interface `canvas`: under the top row and above the car, in
  /// the rear view's place, so it goes at once when the rear view shows.
  static LevelNameBanner& Build(platform::UiFactory& ui, platform::GameObject& canvas, const LevelCatalogue& catalogue);

  const LevelCatalogue* catalogue = nullptr;
  platform::Image* back = nullptr;
  platform::Text* nameTxt = nullptr;

 protected:
  void Update() override;

 private:
  void ShowName();
  void SetOpacity(float opacity);

  double shownFor_ = 0;
  bool named_ = false;
  float backAlpha_ = 1;
};
