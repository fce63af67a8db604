/*
 * Keeps an object's own state and tells the engine when its active flag flips or a component is
 * attached.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("[Scene] layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31; kept " +
                 std::to_string(layer_));
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  // Nothing is cached: an object whose own flag is true under an inactive grandparent gives false.
  for (const Transform* at = &transform_; at; at = at->parent()) {
    if (!at->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Comes after the flag is stored, because activeInHierarchy reads it.
  engine_->RefreshHierarchy(*this);
}

void GameObject::MoveToScene(Scene& scene) {
  scene_ = &scene;
  for (Transform* child : transform_.children()) child->gameObject().MoveToScene(scene);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  // Taken before the move, which leaves `component` null; Register runs last, once the owner is
  // set and the list owns the component.
  Component& added = *component;
  components_.push_back(std::move(component));
  engine_->Register(added);
}

}  // namespace platform
