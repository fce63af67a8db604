#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class Collision;
class Collider;
class Engine;
class GameObject;
class Transform;

/// A behaviour attached to a scene object, driven by the engine's callbacks.
///
/// Callback order (pinned by a test):
/// - `Awake` once, when the object is first active. For a scene load or a template copy,
///   every component of it is created (and enabled) before any of them starts.
/// - `OnEnable` each time the component becomes live (enabled and object active).
/// - `Start` once, before the component's first `FixedUpdate` or `Update`.
/// - `FixedUpdate` each physics step, then the world steps, then `OnCollisionEnter` and
///   `OnTriggerEnter`; `Update` each frame; `LateUpdate` after the frame's timers.
/// - `OnGUI` twice a frame, after the late updates (see `Gui`).
/// - `OnDisable` when it stops being live, and always before `OnDestroy`.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  /// The component's own enabled flag.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on an active object, and not being removed.
  bool isActiveAndEnabled() const;
  bool IsDestroying() const { return destroying_; }

  /// Calls `method` after `delaySeconds` of game time, under `name` (for cancelling and
  /// for the log). Keeps running while the component is disabled; dropped with it.
  template <class T>
  void Invoke(void (T::*method)(), std::string_view name, double delaySeconds) {
    T* self = static_cast<T*>(this);
    InvokeCall(name, delaySeconds, -1, [self, method] { (self->*method)(); });
  }
  /// Calls `method` after `delaySeconds`, then every `repeatSeconds`.
  template <class T>
  void InvokeRepeating(void (T::*method)(), std::string_view name, double delaySeconds, double repeatSeconds) {
    T* self = static_cast<T*>(this);
    InvokeCall(name, delaySeconds, repeatSeconds, [self, method] { (self->*method)(); });
  }
  void InvokeCall(std::string_view name, double delaySeconds, double repeatSeconds, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  /// Runs `routine` now up to its first wait; the engine resumes it later.
  /// It ends with this component, or when the object is deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// Handles to the components of `object` that are live now (enabled, on an active object,
  /// not being removed), taken before any of them is called back: a callback may add,
  /// remove or switch off components, so each handle is checked again before its call.
  static std::vector<Ref<Component>> LiveComponentsOf(const GameObject& object);

 protected:
  friend class Engine;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  /// Draws immediate-mode GUI through `engine().gui()`: a layout pass, then an input and
  /// draw pass, every frame the component is live.
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  bool pendingActivation_ = false;  // created during a build; callbacks wait for its end
};

}  // namespace platform
