#pragma once

#include "platform/Component.h"

namespace platform {
class Text;
}

/// The level-complete panel: pays the coin reward when it first shows and offers next,
/// replay and home.
class LevelCompletePanel : public platform::Component {
 public:
  platform::Text* rewardAmountTxt = nullptr;

  void Home();
  void Replay();
  void Next();

  /// The coins paid when the panel showed (0 before).
  int Reward() const { return reward_; }

 protected:
  void Start() override;

 private:
  int reward_ = 0;
};
