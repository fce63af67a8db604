#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Component.h"

namespace platform {

/// Casts components to `T`, remembering for each kind of component (its class) whether
/// it is a `T`. The answer depends on the class alone, so each class is asked about once
/// and every later cast is a look-up: the frame builder casts every widget's and every
/// mesh's components each frame, and a `dynamic_cast` there was most of its time.
template <class T>
class KindCast {
 public:
  const T* operator()(const Component& component) const {
    const std::type_info* kind = &typeid(component);
    for (const auto& [known, is] : kinds_) {
      if (known == kind) return is ? static_cast<const T*>(&component) : nullptr;
    }
    const T* cast = dynamic_cast<const T*>(&component);
    kinds_.emplace_back(kind, cast != nullptr);
    return cast;
  }

 private:
  mutable std::vector<std::pair<const std::type_info*, bool>> kinds_;
};

}  // namespace platform
