#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Rect.h"

namespace platform {
class GameObject;
class Rigidbody;
}  // namespace platform

/// The ball of the pickup scene: rolls from the on-screen arrow pad, collects the four
/// pickups and opens the game-over window once none are left.
///
/// The pad is read in the GUI pass and pushes in the physics steps. Its reading lasts
/// until the next GUI pass, so a held button pushes on every step even when a frame runs
/// two steps (below 50 frames a second), and a released one stops on the next step after
/// the GUI has seen the release.
class BallController : public platform::Component {
 public:
  float Speed = 6.0f;  ///< force per unit of pad input (N)
  int coinCount = 0;   ///< pickups collected since the scene started; never reset
  platform::Ref<platform::Rigidbody> rb;
  float horizontalMovement = 0;         ///< pad input on x for the coming physics steps: -1, 0 or +1
  float verticalMovement = 0;           ///< pad input on z for the coming physics steps: -1, 0 or +1
  platform::Rect gameOverDialogBounds;  ///< the game-over window's rectangle, from the last GUI pass
  bool gameOver = false;
  int pickUpsRemaining = 0;
  std::vector<platform::Ref<platform::GameObject>> pickUps;

  /// Name every pickup's name holds; a trigger without it collects nothing.
  static constexpr const char* kPickUpName = "Pick Up";
  static constexpr int kPickUpCount = 4;

  /// Brings the pickups back and puts the ball at its start; the coins stay.
  void ResetGame();
  /// Drops the pad's input and stops the ball dead.
  void StopMovement();
  /// The game-over window's contents: "Restart Game" and "Dismiss".
  void WindowFunction(int windowId);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnGUI() override;

 private:
  void DrawPad(float screenWidth, float screenHeight);
};
