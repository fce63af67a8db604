#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace platform {

class Engine;
class Scene;

/// A scene object: name, tag, layer, active flag, transform and components.
///
/// Objects are owned by the engine and belong to one scene (or to the set kept across
/// scene loads). Create them through `Engine::CreateObject` or `Engine::Instantiate`, remove
/// them with `Engine::Destroy`.
///
/// Which pointer to hold:
/// - A raw pointer (or a reference) only to an object, or a component of one, of the same
///   scene made by the same builder: they are made together and go together, with the
///   scene. The play scene's widgets and panels in the level controller are such.
/// - A `Ref` to anything that can go earlier: an object made or removed while the scene
///   runs (the level, the car), an object of another scene or kept across loads (the ad
///   coordinator), or a static `instance`. A callback that may run after its owner has gone
///   (an ad's reward) captures a `Ref` too.
/// - Data handed to the builders that outlives every scene (the catalogues) may be held by
///   a raw pointer.
class GameObject final : public Object {
 public:
  GameObject(Engine& engine, Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  /// Layers run from 0 to 31; other values are refused with a log line.
  void SetLayer(int layer);

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active and every parent active too: only such objects run their components.
  bool activeInHierarchy() const;
  /// Shows or hides the object; enables or disables its components' callbacks.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const { return *engine_; }
  /// Removal has been requested; the object goes at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  /// Adds a component. Outside a scene or template build, its creation and enable
  /// callbacks run at once when the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroying()) return match;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroying()) found.push_back(match);
    }
    return found;
  }

  /// Depth-first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  /// This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* at = &transform_; at; at = at->parent()) {
      if (T* found = at->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  /// Moves the object and its children to another scene (re-parenting across scenes).
  void MoveToScene(Scene& scene);

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(found, includeInactive);
  }

  Engine* engine_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
