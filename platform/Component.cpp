/*
 * Forwards a component's requests to the engine that runs its object: timers go to the delayed
 * calls, routines to the routine runner, enabling to RefreshLive. These calls reach the engine
 * through owner_, so the component must be attached to an object first.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Changed first, because RefreshLive reads the flag to choose between OnEnable and OnDisable.
  enabled_ = enabled;
  engine().RefreshLive(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy(); }

void Component::InvokeCall(std::string_view name, double delaySeconds, double repeatSeconds,
                           std::function<void()> call) {
  Engine& host = engine();
  // The delay becomes an absolute due time; inside a physics step it counts from that step's time.
  host.delayedCalls().Schedule(*this, name, host.time().time() + delaySeconds, repeatSeconds, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { engine().delayedCalls().Cancel(*this, name); }
void Component::CancelInvoke() { engine().delayedCalls().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const { return engine().delayedCalls().IsPending(*this, name); }

RoutineId Component::StartRoutine(Routine routine) {
  Engine& host = engine();
  return host.routines().Start(*this, std::move(routine), host.time());
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAll(*this); }

std::vector<Ref<Component>> Component::LiveComponentsOf(const GameObject& object) {
  std::vector<Ref<Component>> live;
  live.reserve(object.components().size());
  for (const auto& component : object.components()) {
    // Both tests are needed: a component marked for removal keeps live_ until it is torn down.
    if (component->live_ && component->isActiveAndEnabled()) live.emplace_back(component.get());
  }
  return live;
}

}  // namespace platform
