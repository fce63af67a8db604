#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "shell/SpriteLook.h"

namespace platform {
class GameObject;
}

/// The rating panel: a row of stars the player sets; a rating above 3 opens the game's
/// listing in the app store.
class Rate : public platform::Component {
 public:
  /// The rating chosen, 1 to the number of stars.
  int StarsCount = 4;
  platform::GameObject* RatePanel = nullptr;
  /// The stars, left to right; each carries the image that shows it lit or grey.
  std::vector<platform::GameObject*> stars;
  SpriteLook starimg;
  SpriteLook Starimggray;
  /// The app store's host for the listing link.
  std::string storeHost = "play.google.com";

  void Starsclick(int n);
  void Ratebtn();
  void RateNow();
  void RateNO();

 protected:
  void Start() override;
};
