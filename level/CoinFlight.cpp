#include "level/CoinFlight.h"

#include <algorithm>
#include <string>

#include "level/LevelCompletePanel.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/input/Input.h"
#include "platform/input/Touch.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "progression/CashManager.h"

namespace {

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

core::Vector2 CentreOf(const platform::GameObject& widget) { return platform::UiFrameOf(widget).rect.center(); }

}  // namespace

void CoinFlight::OnEnable() {
  // The panel pays when it starts, after this: until then the saved balance is the old one.
  if (!started_) ShowBalance(CashManager::CheckCoins());
  for (platform::GameObject* coin : coins) {
    if (coin) coin->SetActive(false);
  }
}

void CoinFlight::Begin() {
  started_ = true;
  reward_ = panel->Reward();
  balance_ = CashManager::CheckCoins();
  ShowBalance(balance_ - reward_);
}

void CoinFlight::ShowBalance(int balance) {
  if (counter) counter->text = std::to_string(balance);
}

bool CoinFlight::PressedThisFrame() const {
  platform::Input& input = engine().input();
  if (input.GetMouseButtonDown(0)) return true;
  for (int i = 0; i < input.touchCount(); ++i) {
    if (input.GetTouch(i).phase == platform::TouchPhase::Began) return true;
  }
  return false;
}

bool CoinFlight::CoinAt(int index, float seconds, core::Vector2& screen) const {
  if (!from || !to) return false;
  const float leaves = delay + spacing * static_cast<float>(index);
  const float t = (seconds - leaves) / std::max(flightSeconds, 1e-3f);
  if (t < 0 || t >= 1) return false;
  const core::Vector2 a = CentreOf(*from);
  const core::Vector2 b = CentreOf(*to);
  // A quadratic curve bowed to one side of the straight line, the side away from the
  // counter's figure, so no coin crosses the number it is about to change; each coin bows
  // a little wider than the one before so they do not stack.
  const core::Vector2 line = b - a;
  core::Vector2 side{-line.y, line.x};
  const core::Vector2 figure = counter ? CentreOf(counter->gameObject()) - b : core::Vector2{0, -1};
  if (core::Vector2::Dot(side, figure) > 0) side = -side;
  const float bow = arc * (1.0f + 0.15f * static_cast<float>(index % 3));
  const core::Vector2 bend = (a + b) * 0.5f + side * bow;
  const float u = SmoothStep(t);
  screen = a * ((1 - u) * (1 - u)) + bend * (2 * u * (1 - u)) + b * (u * u);
  return true;
}

void CoinFlight::Finish() {
  if (finished_) return;
  if (!started_ && panel && panel->Reward() > 0) Begin();
  finished_ = true;
  landed_ = static_cast<int>(coins.size());
  for (platform::GameObject* coin : coins) {
    if (coin) coin->SetActive(false);
  }
  if (to) to->transform().SetLocalScale({1, 1, 1});
  if (started_) ShowBalance(balance_);
}

void CoinFlight::Update() {
  if (finished_) return;
  if (!started_) {
    if (!panel || panel->Reward() <= 0) return;  // not paid yet
    Begin();
  }
  // A full-screen ad over the panel (the interstitial of a win) holds the show until it
  // closes: the player sees every coin fly, and a press on the ad is the ad's.
  if (engine().ads().isCoveringScreen()) return;
  if (PressedThisFrame()) {
    Finish();
    return;
  }
  elapsed_ += engine().time().unscaledDeltaTime();

  const int count = static_cast<int>(coins.size());
  const platform::UiFrame area = layer ? platform::UiFrameOf(*layer) : platform::UiFrame{};
  int landed = 0;
  float sinceLastLanding = 1e9f;
  for (int i = 0; i < count; ++i) {
    platform::GameObject* coin = coins[static_cast<std::size_t>(i)];
    const float lands = delay + spacing * static_cast<float>(i) + flightSeconds;
    if (elapsed_ >= lands) {
      ++landed;
      sinceLastLanding = std::min(sinceLastLanding, elapsed_ - lands);
    }
    core::Vector2 at;
    const bool flying = CoinAt(i, elapsed_, at);
    if (coin) coin->SetActive(flying);
    if (!flying || !coin || area.scale.x <= 0 || area.scale.y <= 0) continue;
    if (auto* rect = coin->GetComponent<platform::UiRect>()) {
      rect->anchoredPosition = {(at.x - area.rect.x) / area.scale.x, (at.y - area.rect.y) / area.scale.y};
    }
  }
  if (landed != landed_) {
    landed_ = landed;
    // Each coin brings its share; the last one brings what rounding left.
    const int shown =
        count > 0 ? balance_ - reward_ + static_cast<int>(static_cast<long long>(reward_) * landed / count) : balance_;
    ShowBalance(shown);
  }
  if (to) {
    const float swell = 1 + landPulse * std::max(0.0f, 1 - sinceLastLanding / 0.15f);
    to->transform().SetLocalScale({swell, swell, 1});
  }
  if (landed_ >= count) Finish();
}
