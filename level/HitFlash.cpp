/*
 * Turns each barrier hit into a fading glow: the controller's event refills a countdown, Update
 * drains it by the frame time, and Apply sets the strips' alpha from what is left.
 */
#include "level/HitFlash.h"

#include <algorithm>

#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

void HitFlash::Start() {
  level_ = level;
  if (GameManager* game = level_.get()) game->onBarrierHit.Add({this, &HitFlash::OnBarrierHit});
  Apply();
}

void HitFlash::OnDestroy() {
  if (GameManager* game = level_.get()) game->onBarrierHit.Remove({this, &HitFlash::OnBarrierHit});
}

float HitFlash::strength() const {
  if (left_ <= 0 || duration <= 0) return 0;
  const float t = std::clamp(left_ / duration, 0.0f, 1.0f);
  // With the default 0.4 s, 0.2 s left gives t = 0.5 and strength 0.5; 0.1 s left gives 0.25 and
  // about 0.16.
  return t * t * (3 - 2 * t);  // eases in and out of its fade
}

void HitFlash::OnBarrierHit() {
  left_ = duration;
  Apply();
}

void HitFlash::Update() {
  if (left_ <= 0) return;
  left_ = std::max(0.0f, left_ - engine().time().deltaTime());
  Apply();
}

void HitFlash::Apply() {
  const float now = strength();
  if (edges && edges->activeSelf() != (now > 0)) edges->SetActive(now > 0);
  if (now <= 0) return;
  for (const Strip& strip : strips) {
    if (strip.image) strip.image->color.a = strip.alpha * now;
  }
}
