/*
 * Plays the ball scene through simulated touches. After input is handled, Frame picks the first
 * pickup still active and hands each axis' offset and speed to Steer, which puts a finger down on
 * the matching pad button or lifts it. Button places and the game-over window are read from what
 * the GUI last drew, so nothing is pressed until the pad has been drawn.
 */
#include "testscenes/BallAutopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/Rigidbody.h"
#include "testscenes/BallController.h"

void BallAutopilot::OnEnable() {
  // A finger of its own: the scripted source when the run has one, else one put in place.
  input_ = dynamic_cast<platform::ScriptedInputSource*>(engine().input().source());
  if (!input_) {
    auto scripted = std::make_unique<platform::ScriptedInputSource>();
    input_ = scripted.get();
    // The input system takes ownership; input_ stays a plain pointer for sending touches.
    engine().input().SetSource(std::move(scripted));
  }
  engine().onInputHandled.Add({this, &BallAutopilot::Frame});
}

void BallAutopilot::OnDisable() { engine().onInputHandled.Remove({this, &BallAutopilot::Frame}); }

void BallAutopilot::Frame() {
  if (done_) return;
  if (startTime_ < 0) startTime_ = engine().time().time();
  if (!ball_) ball_ = engine().FindObjectOfType<BallController>();
  if (!ball_) return;
  if (GameOverWindowShown()) {
    Finish(true);
    return;
  }
  if (engine().time().time() - startTime_ > timeLimit) {
    Finish(false);
    return;
  }
  const platform::GameObject* target = nullptr;
  for (const auto& pickUp : ball_->pickUps) {
    if (pickUp && pickUp->activeSelf()) {
      target = pickUp.get();
      break;
    }
  }
  if (!target || !ball_->rb) {
    // With nothing to steer to, both fingers come up; a button left held would go on pushing the
    // ball.
    Lift(vertical_);
    Lift(horizontal_);
    return;
  }
  const core::Vector3 offset = target->transform().position() - ball_->transform().position();
  const core::Vector3 velocity = ball_->rb->velocity();
  Steer(vertical_, offset.z, velocity.z, "▼", "▲");
  Steer(horizontal_, offset.x, velocity.x, "◀", "▶");
}

// With the default settings an offset of 1.5 m gives a wanted speed of 1.25 m/s: below 1.10 it
// presses the positive button, above 1.40 the negative one, and in between it lifts.
void BallAutopilot::Steer(Finger& finger, float offset, float speed, const char* negative, const char* positive) {
  const float wanted = std::clamp(offset / slowingDistance, -1.0f, 1.0f) * cruiseSpeed;
  const int press = speed < wanted - speedSlack ? 1 : speed > wanted + speedSlack ? -1 : 0;
  if (press == finger.pressed) return;
  if (finger.pressed != 0) {
    Lift(finger);  // the other button comes down next frame
    return;
  }
  core::Vector2 centre;
  // A button that was not drawn leaves `pressed` at 0, so the next frame tries again.
  if (!ButtonCentre(press > 0 ? positive : negative, centre)) return;
  input_->TouchBegin(finger.id, centre);
  finger.at = centre;
  finger.pressed = press;
}

void BallAutopilot::Lift(Finger& finger) {
  if (finger.pressed == 0) return;
  input_->TouchEnd(finger.id, finger.at);
  finger.pressed = 0;
}

void BallAutopilot::Finish(bool gameOver) {
  Lift(vertical_);
  Lift(horizontal_);
  done_ = true;
  gameOverShown_ = gameOver;
  coins_ = ball_ ? ball_->coinCount : 0;
  seconds_ = engine().time().time() - startTime_;
  // Comes last, so the callback reads the final results and sees done() as true.
  if (onFinished) onFinished(*this);
}

bool BallAutopilot::GameOverWindowShown() const {
  for (const platform::Gui::Drawn& drawn : engine().gui().drawn()) {
    if (drawn.kind == platform::Gui::Drawn::Kind::Window) return true;
  }
  return false;
}

bool BallAutopilot::ButtonCentre(const char* label, core::Vector2& centre) const {
  for (const platform::Gui::Drawn& drawn : engine().gui().drawn()) {
    if (drawn.kind != platform::Gui::Drawn::Kind::RepeatButton || drawn.text != label) continue;
    // The GUI counts down from the top; fingers count up from the bottom.
    const float screenHeight = static_cast<float>(engine().screen().height);
    // On a screen 1000 high, a button at y 800 and 100 tall gives 1000 - 850 = 150.
    centre = {drawn.rect.x + drawn.rect.width / 2, screenHeight - (drawn.rect.y + drawn.rect.height / 2)};
    return true;
  }
  return false;
}
