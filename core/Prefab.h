#pragma once

#include <memory>
#include <string>

namespace core {

/// A template of scene objects that the engine can copy into a scene.
///
/// The catalogues only name and pass templates around; the engine layer supplies the
/// concrete recipe, so this type needs nothing beyond the standard library.
class Prefab {
 public:
  virtual ~Prefab() = default;
  virtual const std::string& Name() const = 0;
};

using PrefabRef = std::shared_ptr<const Prefab>;

}  // namespace core
