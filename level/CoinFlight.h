#pragma once

#include <vector>

#include "core/Vector2.h"
#include "platform/Component.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class LevelCompletePanel;

/// The won coins flying to the coin counter: once the level-complete panel has paid and
/// popped in, its coins leave the panel's coin figure one after another along a soft arc
/// and land on the counter, which ticks up from the balance before the reward to the saved
/// balance as they land. Only a show: the reward is saved before the first coin leaves.
///
/// Runs on unscaled time, so a paused or slowed game would not hold it, and waits while a
/// full-screen ad covers the screen. A press anywhere
/// (or `Finish`, wired to the panel's buttons) lands every coin at once; the press itself
/// goes on to whatever it was on.
class CoinFlight : public platform::Component {
 public:
  const LevelCompletePanel* panel = nullptr;  ///< whose reward flies; editor-set
  platform::GameObject* from = nullptr;       ///< the panel's coin figure; editor-set
  platform::GameObject* to = nullptr;         ///< the counter's coin; editor-set
  platform::Text* counter = nullptr;          ///< the counter's balance; editor-set
  /// The coins that fly, each a widget with a `UiRect` on `layer`, hidden until it leaves.
  std::vector<platform::GameObject*> coins;
  platform::GameObject* layer = nullptr;  ///< full-screen widget over the panel the coins fly on
  float delay = 0.6f;                     ///< from the panel showing to the first coin leaving: its pop-in (s)
  float spacing = 0.09f;                  ///< between two coins leaving (s)
  float flightSeconds = 0.7f;             ///< one coin's flight (s)
  float arc = 0.25f;                      ///< how far the arc bows out, of the distance flown
  float landPulse = 0.2f;                 ///< the counter's coin swells by this as a coin lands, of its size

  /// Every coin lands now and the counter shows the saved balance.
  void Finish();

  bool IsFlying() const { return started_ && !finished_; }
  bool IsFinished() const { return finished_; }
  int CoinsLanded() const { return landed_; }
  /// Where coin `index` is at `seconds` after the panel paid, in screen pixels, and
  /// whether it is in the air then.
  bool CoinAt(int index, float seconds, core::Vector2& screen) const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Begin();
  void ShowBalance(int balance);
  bool PressedThisFrame() const;

  bool started_ = false;
  bool finished_ = false;
  float elapsed_ = 0;  // since the panel paid (unscaled s)
  int reward_ = 0;
  int balance_ = 0;  // the saved balance, with the reward
  int landed_ = 0;
};
