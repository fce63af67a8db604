#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class GameObject;
}

/// The in-house promotion block: two tiles for other games of ours that take turns every
/// `delay` seconds, each opening its store link tagged with our referrer.
class InhouseAds : public platform::Component {
 public:
  platform::GameObject* promoTileA = nullptr;
  platform::GameObject* promoTileB = nullptr;
  /// Time between tile swaps; 0 or less leaves the tiles as they are (s, game time).
  float delay = 3;

  void Toggle();
  /// Opens `url` followed directly by the referrer "&referrer=utm_source_quellstone".
  void OpenUrl(const std::string& url);

 protected:
  void OnEnable() override;
  /// A hidden block stops its turns, so showing it again never runs two chains at once.
  void OnDisable() override;
};
