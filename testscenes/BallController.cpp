/*
 * Turns held pad buttons into forces on the ball and keeps count of the round. OnGUI stores the
 * pad's direction in the two movement fields, FixedUpdate pushes with them, and OnTriggerEnter
 * counts the pickups down until gameOver swaps the pad for a window. ResetGame begins a round,
 * first from Start and later from that window's button.
 */
#include "testscenes/BallController.h"

#include <algorithm>
#include <string>

#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiSkin.h"
#include "platform/gui/GuiStyle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
const core::Vector3 kBallStart{0, 0.5f, 0};
constexpr float kPadLift = 10;  // pixels between the pad and the bottom edge
}  // namespace

void BallController::Start() {
  rb = gameObject().GetComponent<platform::Rigidbody>();
  pickUps.clear();
  // Numbers run from 1, as BuildPickUps names them. Each lookup keeps its place in the list, found
  // or not, which is why ResetGame tests every entry.
  for (int i = 1; i <= kPickUpCount; ++i) {
    pickUps.emplace_back(engine().Find(std::string(kPickUpName) + " " + std::to_string(i)));
  }
  ResetGame();
}

// Leaves the velocity alone: by the time the window offers a restart, StopMovement has already
// zeroed it.
void BallController::ResetGame() {
  gameOver = false;
  pickUpsRemaining = kPickUpCount;
  transform().SetPosition(kBallStart);
  for (const auto& pickUp : pickUps) {
    if (pickUp) pickUp->SetActive(true);
  }
}

void BallController::FixedUpdate() {
  // The pad's reading is cleared by the next GUI pass, not here: a frame may run two steps.
  if (rb) rb->AddForce({horizontalMovement * Speed, 0, verticalMovement * Speed});
}

void BallController::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject& touched = other.gameObject();
  if (touched.name().find(kPickUpName) != std::string::npos) {
    // Switched off, not destroyed, so ResetGame can bring the same object back.
    touched.SetActive(false);
    --pickUpsRemaining;
    ++coinCount;
  }
  if (pickUpsRemaining == 0) {
    gameOver = true;
    StopMovement();
  }
}

void BallController::StopMovement() {
  horizontalMovement = 0;
  verticalMovement = 0;
  if (!rb) return;
  rb->SetVelocity({0, 0, 0});
  rb->SetAngularVelocity({0, 0, 0});
}

void BallController::OnGUI() {
  platform::Gui& gui = engine().gui();
  const auto width = static_cast<float>(engine().screen().width);
  const auto height = static_cast<float>(engine().screen().height);
  // Cleared before the pad is drawn, since DrawPad writes a direction only for a held button;
  // without this a released button would keep pushing.
  horizontalMovement = 0;
  verticalMovement = 0;

  platform::GuiStyle coinStyle;
  coinStyle.alignment = platform::TextAnchor::LowerRight;
  coinStyle.fontSize = platform::Gui::RoundHalfToEven(height * 0.06f);
  coinStyle.textColor = platform::Color::green();
  gui.Label({0, 0, width, height}, "Coins: " + std::to_string(coinCount), coinStyle);

  // With no pad both movements stay 0, so no push follows StopMovement while the window is up.
  if (!gameOver) DrawPad(width, height);

  platform::GuiStyle windowStyle = gui.skin().GetStyle("window");
  windowStyle.fontSize = static_cast<int>(height * 0.03f);
  windowStyle.wordWrap = true;
  if (gameOver) {
    const platform::Rect window{0.15f * width, 0.33f * height, 0.7f * width, 0.33f * height};
    // The contents are laid out inside the call, before it returns the rectangle: they
    // must not see last time's (or, the first time, an empty) one.
    gameOverDialogBounds = window;
    gameOverDialogBounds = gui.Window(
        0, window, [this](int id) { WindowFunction(id); }, "Game Over. Want to play again?", windowStyle);
  }
}

void BallController::DrawPad(float width, float height) {
  platform::Gui& gui = engine().gui();
  platform::GuiStyle padStyle = gui.skin().GetStyle("button");
  padStyle.fontSize = platform::Gui::RoundHalfToEven(height * 0.05f);
  padStyle.stretchWidth = true;
  padStyle.stretchHeight = true;
  padStyle.wordWrap = true;
  padStyle.margin = {};

  // A 1080 x 1920 screen gives a side of 540 and cells of 180, with the area's top at 1920 - 540 -
  // 10 = 1370.
  const float side = std::min(height, width) * 0.5f;
  const float cell = side / 3;
  platform::GuiLayoutOptions button;
  button.width = cell;
  button.height = cell;

  gui.BeginArea({0, height - side - kPadLift, side, side});
  gui.BeginVertical();
  gui.BeginHorizontal();
  // Space on both sides centres a lone button; the middle row's single space pushes its two
  // buttons to the edges.
  gui.FlexibleSpace();
  // BallAutopilot finds the pad's buttons by these labels, so both files must use the same text.
  if (gui.RepeatButton("▲", padStyle, button)) verticalMovement = 1;
  gui.FlexibleSpace();
  gui.EndHorizontal();
  gui.BeginHorizontal();
  if (gui.RepeatButton("◀", padStyle, button)) horizontalMovement = -1;
  gui.FlexibleSpace();
  // Runs after "◀", so with both held this write wins; "▼" wins over "▲" in the same way.
  if (gui.RepeatButton("▶", padStyle, button)) horizontalMovement = 1;
  gui.EndHorizontal();
  gui.BeginHorizontal();
  gui.FlexibleSpace();
  if (gui.RepeatButton("▼", padStyle, button)) verticalMovement = -1;
  gui.FlexibleSpace();
  gui.EndHorizontal();
  gui.EndVertical();
  gui.EndArea();
}

void BallController::WindowFunction(int /*windowId*/) {
  platform::Gui& gui = engine().gui();
  const auto height = static_cast<float>(engine().screen().height);
  platform::GuiStyle style = gui.skin().GetStyle("button");
  style.fontSize = static_cast<int>(height * 0.02f);
  style.stretchHeight = true;
  style.wordWrap = true;

  const float w = gameOverDialogBounds.width;
  const float h = gameOverDialogBounds.height;
  gui.BeginArea({0.15f * w, 0.25f * h, 0.7f * w, 0.55f * h});
  gui.BeginVertical();
  if (gui.Button("Restart Game", style)) ResetGame();
  // Closes the window without a reset: the pad returns, but the pickups stay collected.
  if (gui.Button("Dismiss", style)) gameOver = false;
  gui.EndVertical();
  gui.EndArea();
}
