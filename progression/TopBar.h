#pragma once

#include "core/Event.h"
#include "platform/Component.h"

namespace platform {
class Text;
}

/// The coin display: shows the balance and refreshes whenever `onCoinsUpdate` is raised and
/// whenever it shows again.
class TopBar : public platform::Component {
 public:
  platform::Text* coinsTxt = nullptr;  ///< shows the balance in decimal, without grouping

  /// The coin-change event; every enabled top bar is subscribed to it.
  static core::Event<> onCoinsUpdate;

  void UpdateCoins();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};
