/*
 * Finds what a press can hit by looking objects up in the engine and testing each with
 * WithinReach. AllReachable leaves the quit confirmation's button out of its list, but Reachable
 * still finds it by name, so WouldQuit is the test for a press about to land somewhere.
 */
#include "app/MonkeyWidgets.h"

#include "app/SessionRun.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/UiLayout.h"

namespace monkey_widgets {

namespace {
constexpr std::string_view kQuitYes = "QuitYesButton";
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
  // Climbs from the target to its topmost parent, because a press may land on a child of the
  // button. A null target skips the loop and gives false.
  for (const platform::Transform* at = target ? &target->transform() : nullptr; at; at = at->parent()) {
    if (at->gameObject().name() == kQuitYes) return true;
  }
  return false;
}

}  // namespace monkey_widgets
