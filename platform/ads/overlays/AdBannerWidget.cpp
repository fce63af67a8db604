/*
 * Builds one banner as UI objects and keeps it in its anchored place. Show records the size,
 * creative, position and click handler, then goes through Refresh, which calls Build when there is
 * no live object and Place when the banner is unplaced or the screen has changed. Build works in
 * points at the canvas's bottom-left corner, and Place turns that into the final position and
 * scale. Hide keeps the object, so showing the same creative again needs no rebuild.
 */
#include "platform/ads/overlays/AdBannerWidget.h"

#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdLayout.h"
#include "platform/ads/overlays/AdWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// Compares each field of AdCreative; a field added there must be added here too, or Show would
// keep a widget built from the old value.
bool SameCreative(const AdCreative& a, const AdCreative& b) {
  return a.advertiser == b.advertiser && a.headline == b.headline && a.callToAction == b.callToAction &&
         a.background == b.background && a.accent == b.accent;
}

// Covers the dpi and safe area that AdLayout reads; a difference makes Refresh place the banner
// again.
bool SameScreen(const Screen& a, const Screen& b) {
  return a.width == b.width && a.height == b.height && a.dpi == b.dpi && a.safeX == b.safeX && a.safeY == b.safeY &&
         a.safeWidth == b.safeWidth && a.safeHeight == b.safeHeight;
}

Color Faded(Color color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

/// The wide strip (320 x 50): mark, name and line, call to action on the right.
void BuildStrip(UiFactory& ui, GameObject& banner, const AdCreative& creative, core::Vector2 size) {
  const Color ink = AdWidgets::InkOn(creative.background);
  const float mark = size.y * 0.72f;
  const float textLeft = mark + 16;
  const float ctaWidth = size.x * 0.29f;
  // For 320 x 50 the mark is 36, textLeft 52 and ctaWidth 92.8, which leaves 161.2 for text; the
  // 14 covers the button's inset of 7 and a gap of 7.
  const float textWidth = size.x - textLeft - ctaWidth - 14;
  AdWidgets::Mark(ui, banner, "AdMark", creative, UiAnchor::Left, {7, 0}, mark);
  ui.Label(banner, "AdAdvertiser", UiAnchor::Left, {textLeft, size.y * 0.16f}, {textWidth, size.y * 0.4f},
           creative.advertiser, static_cast<int>(size.y * 0.29f), ink, TextAnchor::MiddleLeft);
  ui.Label(banner, "AdHeadline", UiAnchor::Left, {textLeft, -size.y * 0.19f}, {textWidth, size.y * 0.36f},
           creative.headline, static_cast<int>(size.y * 0.23f), Faded(ink, 0.8f), TextAnchor::MiddleLeft);
  AdWidgets::CallToAction(ui, banner, creative, UiAnchor::Right, {-7, 0}, {ctaWidth, size.y * 0.6f});
  AdWidgets::Tag(ui, banner, UiAnchor::TopLeft, {2, -2}, {20, 13});
}

/// The box (300 x 250): a picture band with the mark, the name, the line and the call to action.
void BuildBox(UiFactory& ui, GameObject& banner, const AdCreative& creative, core::Vector2 size) {
  const Color ink = AdWidgets::InkOn(creative.background);
  // At 300 x 250 the band is 120 high and its mark 72; the texts below are offset by the band's
  // height, so they move with it.
  const float band = size.y * 0.48f;
  Image& picture = ui.RoundedPanel(banner, "AdPicture", UiAnchor::Top, {0, -10}, {size.x - 20, band},
                                   AdWidgets::Tint(creative.background, ink == Color::white() ? 0.14f : -0.06f), 6);
  // Keeps the picture from taking presses meant for the banner's face, which carries the Button.
  picture.raycastTarget = false;
  AdWidgets::Mark(ui, picture.gameObject(), "AdMark", creative, UiAnchor::Centre, {0, 0}, band * 0.6f);
  ui.Label(banner, "AdAdvertiser", UiAnchor::Top, {0, -band - 16}, {size.x - 20, 30}, creative.advertiser, 22, ink);
  ui.Label(banner, "AdHeadline", UiAnchor::Top, {0, -band - 44}, {size.x - 20, 24}, creative.headline, 14,
           Faded(ink, 0.8f));
  AdWidgets::CallToAction(ui, banner, creative, UiAnchor::Bottom, {0, 12}, {size.x * 0.66f, 36});
  AdWidgets::Tag(ui, banner, UiAnchor::TopLeft, {4, -4}, {22, 14});
}

}  // namespace

AdBannerWidget::~AdBannerWidget() { AdWidgets::Remove(engine_, object_); }

void AdBannerWidget::Show(GameObject& canvas, AdSize size, AdPosition position, const AdCreative& creative,
                          std::function<void()> onClicked) {
  const bool changed = !(size == size_) || !SameCreative(creative, creative_);
  size_ = size;
  creative_ = creative;
  *onClicked_ = std::move(onClicked);
  // Texts and colours are fixed at build time, so a new size or creative needs a new object; a new
  // position needs just another Place.
  if (changed) AdWidgets::Remove(engine_, object_);
  if (position != position_) placed_ = false;
  position_ = position;
  // Must come before Refresh, which returns at once while this is false and would leave no object
  // to activate.
  visible_ = true;
  Refresh(canvas);
  object_->SetActive(true);
}

void AdBannerWidget::Hide() {
  visible_ = false;
  if (AdWidgets::Alive(object_)) object_->SetActive(false);
}

void AdBannerWidget::Refresh(GameObject& canvas) {
  if (!visible_) return;
  if (!AdWidgets::Alive(object_)) Build(canvas);
  if (!placed_ || !SameScreen(placedOn_, engine_.screen())) Place();
}

GameObject* AdBannerWidget::object() const { return AdWidgets::Alive(object_) ? object_.get() : nullptr; }

void AdBannerWidget::Build(GameObject& canvas) {
  UiFactory ui(engine_);
  const core::Vector2 points{static_cast<float>(size_.width), static_cast<float>(size_.height)};
  Image& face = ui.RoundedPanel(canvas, "AdBanner" + std::to_string(id_), UiAnchor::BottomLeft, {0, 0}, points,
                                creative_.background, points.y < 100 ? 4.0f : 8.0f);
  Button& button = face.gameObject().AddComponent<Button>();
  // Captures the handler's shared slot, not its content, so a handler given to a later Show
  // reaches this button without a rebuild.
  button.onClick.AddListener([onClicked = onClicked_] {
    const std::function<void()> call = *onClicked;  // the call may replace or remove the banner
    if (call) call();
  });
  if (points.y < 100) {
    BuildStrip(ui, face.gameObject(), creative_, points);
  } else {
    BuildBox(ui, face.gameObject(), creative_, points);
  }
  object_ = face.gameObject();
  placed_ = false;
}

void AdBannerWidget::Place() {
  const Canvas* canvas = object_->GetComponentInParent<Canvas>();
  // Neither placed_ nor placedOn_ is updated here, so the next Refresh tries again.
  if (!canvas) return;
  const float scale = canvas->scaleFactor();
  const Rect area = canvas->area();
  const Rect rect = AdLayout::BannerRect(size_, position_, engine_.screen());
  UiRect& layout = *object_->GetComponent<UiRect>();
  layout.anchoredPosition = {(rect.x - area.x) / scale, (rect.y - area.y) / scale};
  // Built in points; the scale turns points into the canvas's units.
  const float points = rect.width / (static_cast<float>(size_.width) * scale);
  object_->transform().SetLocalScale({points, points, 1});
  placedOn_ = engine_.screen();
  placed_ = true;
}

}  // namespace platform
