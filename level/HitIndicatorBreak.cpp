/*
 * Plays the break of one hit indicator as a pose computed from a clock. The controller's hit event
 * starts the clock if the hit spent this indicator; Update advances it, and Pose works out sizes,
 * places and colours from the elapsed time until End sets it back to -1. This relies on the hit
 * being counted before the event is raised.
 */
#include "level/HitIndicatorBreak.h"

#include <algorithm>
#include <utility>

#include "core/Quaternion.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace {

void Place(platform::Image* image, core::Vector2 offset, float scale, float degrees, platform::Color color) {
  if (!image) return;
  platform::Transform& transform = image->transform();
  transform.SetLocalScale({scale, scale, 1});
  transform.SetLocalRotation(core::Quaternion::Euler(0, 0, degrees));
  if (auto* rect = image->gameObject().GetComponent<platform::UiRect>()) rect->anchoredPosition = offset;
  image->color = color;
}

platform::Color Mix(platform::Color a, platform::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void HitIndicatorBreak::Start() {
  level_ = level;
  if (GameManager* game = level_.get()) game->onBarrierHit.Add({this, &HitIndicatorBreak::OnBarrierHit});
  if (pieces) pieces->SetActive(false);
}

void HitIndicatorBreak::OnDestroy() {
  if (GameManager* game = level_.get()) game->onBarrierHit.Remove({this, &HitIndicatorBreak::OnBarrierHit});
}

void HitIndicatorBreak::OnBarrierHit() {
  // The hit that has just been counted spent the indicator before the current one.
  const GameManager* game = level_.get();
  // For index 0, the first hit leaves currentHitIndex at 1, and 1 - 1 matches.
  if (!game || game->currentHitIndex - 1 != index) return;
  elapsed_ = 0;
  if (pieces) pieces->SetActive(true);
  Pose();
}

void HitIndicatorBreak::Update() {
  if (elapsed_ < 0) return;
  const GameManager* game = level_.get();
  // A missing controller, an index past the list or a null entry counts as not restored, so the
  // break then simply runs out its time.
  const bool restored = game && index < static_cast<int>(game->hitchances.size()) && game->hitchances[index] &&
                        game->hitchances[index]->activeSelf();
  elapsed_ += engine().time().deltaTime();
  if (restored || elapsed_ >= swellSeconds + fallSeconds) {
    End();
    return;
  }
  Pose();
}

void HitIndicatorBreak::Pose() {
  // Pose gives the whole heart back its own colour, so it stays the unfaded source for the sides
  // even while hidden.
  const platform::Color live = whole ? whole->color : platform::Color{};
  if (elapsed_ < swellSeconds) {
    const float t = swellSeconds > 0 ? elapsed_ / swellSeconds : 1;
    if (whole) {
      whole->gameObject().SetActive(true);
      Place(whole, {0, 0}, 1 + (swell - 1) * t, 0, live);
    }
    for (platform::Image* side : {leftSide, rightSide}) {
      if (side) side->gameObject().SetActive(false);
    }
    return;
  }
  if (whole) whole->gameObject().SetActive(false);
  const float u = fallSeconds > 0 ? std::min(1.0f, (elapsed_ - swellSeconds) / fallSeconds) : 1;
  // Halfway through the fall u is 0.5: with the defaults the size is 1.3 * 0.75 = 0.975, the drop
  // 30 of 120 units and the move outwards 17 of 34.
  const float size = swell * (1 - u * u);
  const platform::Color color = Mix(live, fadeTo, u);
  for (const auto& [side, sign] : {std::pair{leftSide, -1.0f}, std::pair{rightSide, 1.0f}}) {
    if (!side) continue;
    side->gameObject().SetActive(true);
    // Each side tips outwards about the crack and drops faster as it goes.
    Place(side, {sign * spread * u, -fall * u * u}, size, -sign * tilt * u, color);
  }
}

void HitIndicatorBreak::End() {
  elapsed_ = -1;
  if (pieces) pieces->SetActive(false);
}
