/*
 * Stateless building blocks for the ad overlays: canvases, windows, badges, buttons, colour
 * helpers and simulated presses. The builders add objects under a parent the caller passes and
 * return the new piece for the caller to keep. Decorative images switch off raycastTarget, so a
 * press goes to the control or backdrop behind them. Alive and Remove work on the caller's Ref and
 * cope with an object that is already gone.
 */
#include "platform/ads/overlays/AdWidgets.h"

#include <algorithm>
#include <cctype>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdCreative.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

constexpr Color kTagInk{0.1f, 0.1f, 0.12f, 1};

/// The first letter of the name, upper case, whole even when it takes several bytes.
std::string Initial(const std::string& name) {
  if (name.empty()) return "?";
  // Unsigned, because std::toupper is undefined for negative values and a plain char may be
  // signed.
  const auto first = static_cast<unsigned char>(name[0]);
  if (first < 0x80) return std::string(1, static_cast<char>(std::toupper(first)));
  // UTF-8 continuation bytes have the form 10xxxxxx. For a name starting with C3 A9, `end` moves
  // from 1 to 2 and both bytes are kept; such letters keep their case.
  std::size_t end = 1;
  while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
  return name.substr(0, end);
}

}  // namespace

GameObject& AdWidgets::Canvas(Engine& engine, GameObject& root, const std::string& name, int sortOrder,
                              bool fitSafeArea) {
  GameObject& object = engine.CreateObject(name, &root.transform());
  object.SetLayer(5);  // the UI layer
  // Qualified because inside this class the plain name finds the method, not the component.
  platform::Canvas& canvas = object.AddComponent<platform::Canvas>();
  canvas.sortOrder = sortOrder;
  canvas.fitSafeArea = fitSafeArea;
  return object;
}

void AdWidgets::TakePresses(GameObject& backdrop) { backdrop.AddComponent<PointerReceiver>(); }

GameObject& AdWidgets::Window(UiFactory& ui, GameObject& canvas, const std::string& name, core::Vector2 size,
                              const std::string& title) {
  GameObject& window = ui.Window(canvas, name, size, title);
  TakePresses(window);
  // The factory hands back just the window, so its backdrop is looked up by name among the
  // canvas's children: "InspectorWindow" looks for "InspectorWindowBackdrop". The strings must
  // match, or the backdrop gets no receiver.
  for (Transform* child : canvas.transform().children()) {
    if (child->gameObject().name() == name + "Backdrop") TakePresses(child->gameObject());
  }
  return window;
}

bool AdWidgets::Alive(const Ref<GameObject>& object) { return object && !object->IsDestroying(); }

void AdWidgets::Remove(Engine& engine, Ref<GameObject>& object) {
  if (Alive(object)) {
    object->SetActive(false);
    engine.Destroy(*object);
  }
  // Outside the check, so a Ref to an object already being destroyed is dropped too, and a second
  // call does nothing.
  object.reset();
}

Color AdWidgets::InkOn(Color background) {
  // The Rec. 709 luminance weights, applied to the components as they are. Full yellow gives 0.93
  // and gets dark ink; full red gives 0.21 and gets white.
  const float luminance = 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
  return luminance > 0.6f ? kTagInk : Color::white();
}

Color AdWidgets::Tint(Color color, float amount) {
  const float target = amount > 0 ? 1.0f : 0.0f;
  // Amounts beyond 1 either way stop at pure white or black. A component of 0.4 becomes 0.7 at 0.5
  // and 0.2 at -0.5; alpha is kept.
  const float t = std::min(1.0f, std::abs(amount));
  return {color.r + (target - color.r) * t, color.g + (target - color.g) * t, color.b + (target - color.b) * t,
          color.a};
}

GameObject& AdWidgets::Tag(UiFactory& ui, GameObject& parent, core::Vector2 anchor, core::Vector2 offset,
                           core::Vector2 size) {
  // Corner and type follow the height: a tag 52 high gets a radius of 13 and type size 36.
  Image& tag = ui.RoundedPanel(parent, "AdTag", anchor, offset, size, ui.theme().colors.caution, size.y * 0.25f);
  tag.raycastTarget = false;
  ui.Label(tag.gameObject(), "AdTagLabel", UiAnchor::Centre, {0, 0}, size, "Ad", static_cast<int>(size.y * 0.7f),
           kTagInk);
  return tag.gameObject();
}

Button& AdWidgets::CloseButton(UiFactory& ui, GameObject& parent, const std::string& name, core::Vector2 anchor,
                               core::Vector2 offset, float side) {
  Button& button = ui.IconButton(parent, name, anchor, offset, {side, side}, "Cross", Color{0.08f, 0.09f, 0.11f, 0.8f});
  // Round: a pill on a square.
  button.gameObject().GetComponent<Image>()->sprite = SpriteShapes::RoundedRect(side * 0.5f, {side, side});
  return button;
}

GameObject& AdWidgets::Mark(UiFactory& ui, GameObject& parent, const std::string& name, const AdCreative& creative,
                            core::Vector2 anchor, core::Vector2 offset, float side) {
  Image& mark = ui.RoundedPanel(parent, name, anchor, offset, {side, side}, creative.accent, side * 0.22f);
  mark.raycastTarget = false;
  ui.Label(mark.gameObject(), name + "Initial", UiAnchor::Centre, {0, 0}, {side, side}, Initial(creative.advertiser),
           static_cast<int>(side * 0.62f), InkOn(creative.accent));
  return mark.gameObject();
}

GameObject& AdWidgets::CallToAction(UiFactory& ui, GameObject& parent, const AdCreative& creative, core::Vector2 anchor,
                                    core::Vector2 offset, core::Vector2 size) {
  // A radius of half the height makes the ends full half circles.
  Image& pill = ui.RoundedPanel(parent, "AdCallToAction", anchor, offset, size, creative.accent, size.y * 0.5f);
  pill.raycastTarget = false;
  ui.Label(pill.gameObject(), "AdCallToActionLabel", UiAnchor::Centre, {0, 0}, size, creative.callToAction,
           static_cast<int>(size.y * 0.42f), InkOn(creative.accent));
  return pill.gameObject();
}

bool AdWidgets::PressLikeAFinger(Engine& engine, Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
  const UiRect* rect = button->gameObject().GetComponent<UiRect>();
  // Hit-tests the button's centre. Anything on top of it is named instead, so the comparison fails
  // and a covered button is not pressed.
  if (!rect || engine.ui().PressTargetAt(rect->ScreenCenter()) != &button->gameObject()) return false;
  // A listener may take the button down, so nothing reads `button` after this.
  button->onClick.Invoke();
  return true;
}

}  // namespace platform
