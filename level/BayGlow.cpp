#include "level/BayGlow.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace {

platform::Color Mix(platform::Color a, platform::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// The parking bar's fill while it shows; nothing while it is hidden (the car is not in
/// the bay, or the level has no bar).
float BarFill() {
  const GameManager* level = GameManager::instance.get();
  if (!level || !level->parkingfillImage) return 0;
  if (level->parkingfillImageCanvas && !level->parkingfillImageCanvas->activeInHierarchy()) return 0;
  return std::clamp(level->parkingfillImage->fillAmount(), 0.0f, 1.0f);
}

}  // namespace

float BayGlow::pulse() const {
  constexpr float kTurn = 6.28318530718f;
  return 0.5f - 0.5f * std::cos(kTurn * pulsesPerSecond * elapsed_);
}

void BayGlow::Start() { Apply(); }

void BayGlow::Update() {
  elapsed_ += engine().time().deltaTime();
  // Kept within one period so the phase stays precise however long the level runs.
  if (pulsesPerSecond > 0) elapsed_ = std::fmod(elapsed_, 1.0f / pulsesPerSecond);
  Apply();
}

void BayGlow::Apply() {
  fill_ = BarFill();
  const platform::Color now = Mix(dim, bright, pulse());
  if (outline) outline->color = now;
  if (!fill) return;
  const bool shown = fill_ > 0;
  if (fill->enabled() != shown) fill->SetEnabled(shown);
  if (!shown) return;
  // The strip brightens as it fills, so a nearly parked car reads at a glance.
  fill->color = Mix(now, bright, 0.5f + 0.5f * fill_);
  fill->transform().SetLocalScale({1, 1, std::max(fill_ * fillLength, 1e-3f)});
}
