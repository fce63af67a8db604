#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Prefab.h"

namespace platform {

class GameObject;

/// A template of scene objects: a name and a recipe that fills a fresh root object with
/// children and components. `Engine::Instantiate` copies it into the scene; the recipe
/// runs inside a build, so every field it sets is in place before any component wakes.
class ObjectTemplate final : public core::Prefab {
 public:
  using Recipe = std::function<void(GameObject& root)>;

  ObjectTemplate(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}
  const std::string& Name() const override { return name_; }
  void Build(GameObject& root) const {
    if (recipe_) recipe_(root);
  }

  static std::shared_ptr<const ObjectTemplate> Make(std::string name, Recipe recipe) {
    return std::make_shared<const ObjectTemplate>(std::move(name), std::move(recipe));
  }

 private:
  std::string name_;
  Recipe recipe_;
};

}  // namespace platform
