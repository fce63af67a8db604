#include "app/MonkeyWidgets.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/UiLayout.h"

namespace monkey_widgets {

namespace {
constexpr std::string_view kQuitYes = "QuitYesButton";

bool WithinReach(platform::Engine& engine, platform::GameObject& widget) {
  if (widget.IsDestroying() || !widget.activeInHierarchy()) return false;
  const platform::UiFrame frame = platform::UiFrameOf(widget);
  if (!frame.onCanvas || frame.rect.width <= 0 || frame.rect.height <= 0) return false;
  // A finger presses on the glass: a widget laid out past the screen's edge is out of reach.
  const core::Vector2 middle = frame.rect.center();
  const platform::Screen& screen = engine.screen();
  const platform::Rect glass{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  return glass.Contains(middle) && engine.ui().PressTargetAt(middle) == &widget;
}
}  // namespace

platform::GameObject* Reachable(platform::Engine& engine, std::string_view name) {
  platform::GameObject* widget = engine.Find(name);
  return widget && WithinReach(engine, *widget) ? widget : nullptr;
}

std::vector<platform::GameObject*> AllReachable(platform::Engine& engine) {
  std::vector<platform::GameObject*> found;
  for (const auto& object : engine.objects()) {
    if (object->name().empty() || !object->GetComponent<platform::PointerReceiver>()) continue;
    if (object->name() == kQuitYes || !WithinReach(engine, *object)) continue;
    found.push_back(object.get());
  }
  return found;
}

std::string ShownCanvases(platform::Engine& engine) {
  std::string names;
  for (const platform::Canvas* canvas : engine.ui().canvasesInDrawOrder()) {
    if (!names.empty()) names += ' ';
    names += canvas->gameObject().name();
  }
  return names.empty() ? "no canvas" : names;
}

bool WouldQuit(const platform::GameObject* target) {
  for (const platform::Transform* at = target ? &target->transform() : nullptr; at; at = at->parent()) {
    if (at->gameObject().name() == kQuitYes) return true;
  }
  return false;
}

}  // namespace monkey_widgets
