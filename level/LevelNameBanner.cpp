#include "level/LevelNameBanner.h"

#include <algorithm>

#include "level/GameManager.h"
#include "level/KeepsClearOfBanner.h"
#include "level/LevelCatalogue.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"

LevelNameBanner& LevelNameBanner::Build(platform::UiFactory& ui, platform::GameObject& canvas,
                                        const LevelCatalogue& catalogue) {
  constexpr core::Vector2 kSize{880, 120};
  const platform::UiTheme& theme = ui.theme();
  platform::Image& back = ui.RoundedPanel(canvas, "LevelNameBanner", platform::UiAnchor::Top, {0, -170}, kSize,
                                          theme.colors.ink, theme.windowRadius);
  back.raycastTarget = false;
  // Under the top row, wherever the ad above it has put that, and above the car.
  auto& clear = back.gameObject().AddComponent<KeepsClearOfBanner>();
  clear.margin = 20 + 110 + 20;
  clear.Place();
  auto& banner = back.gameObject().AddComponent<LevelNameBanner>();
  banner.catalogue = &catalogue;
  banner.back = &back;
  banner.nameTxt = &ui.Label(back.gameObject(), "LevelName", platform::UiAnchor::Centre, {0, 0}, kSize, "",
                             theme.type.title, theme.colors.text);
  return banner;
}

void LevelNameBanner::ShowName() {
  named_ = true;
  // The level controller settles which level is played (a drawn one past the last) as it starts.
  const int index = GameManager::instance ? GameManager::instance->CurrentLevel() : 0;
  const LevelSettings* level = catalogue ? catalogue->settings(index) : nullptr;
  if (nameTxt) nameTxt->text = level ? level->name : LevelCatalogue::DefaultName(index);
  if (back) backAlpha_ = back->color.a;
}

void LevelNameBanner::SetOpacity(float opacity) {
  if (back) back->color.a = backAlpha_ * opacity;
  if (nameTxt) nameTxt->color.a = opacity;
}

void LevelNameBanner::Update() {
  if (!named_) ShowName();
  shownFor_ += engine().time().deltaTime();
  // The mirror, once in reverse, matters more than the name, and takes its place.
  const GameManager* level = GameManager::instance.get();
  const bool mirrorShown = level && level->reversecamViewImage && level->reversecamViewImage->activeSelf();
  if (shownFor_ >= kShowSeconds || mirrorShown) {
    gameObject().SetActive(false);
    return;
  }
  SetOpacity(static_cast<float>(std::clamp((kShowSeconds - shownFor_) / kFadeSeconds, 0.0, 1.0)));
}
