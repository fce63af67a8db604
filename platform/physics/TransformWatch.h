#pragma once

#include <vector>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Transform.h"

namespace platform {

/// Tells whether game code moved an object since the physics world last looked, without
/// composing its world pose: it keeps the local pose and parent of the object and of each
/// of its parents, which is only a few loads and compares per step for the courses' many
/// static barriers. Re-parenting shows up as a changed parent link.
class TransformWatch {
 public:
  /// Remembers the chain as it is now. Reuses its storage, so the steady state allocates
  /// nothing.
  void Capture(const Transform& transform) {
    links_.clear();
    for (const Transform* at = &transform; at; at = at->parent()) {
      links_.push_back(Link{at, at->parent(), at->localPosition(), at->localRotation(), at->localScale()});
    }
  }

  /// True when the object or any of its parents moved, turned, scaled or changed parent.
  bool Changed(const Transform& transform) const {
    if (links_.empty() || links_.front().transform != &transform) return true;
    // In order from the object up: a link is only read once the one below it still names
    // it as parent, so a parent that was detached and removed is never touched.
    for (const Link& link : links_) {
      const Transform& at = *link.transform;
      if (at.parent() != link.parent || at.localPosition() != link.position || at.localRotation() != link.rotation ||
          at.localScale() != link.scale) {
        return true;
      }
    }
    return false;
  }

 private:
  struct Link {
    const Transform* transform;
    const Transform* parent;
    core::Vector3 position;
    core::Quaternion rotation;
    core::Vector3 scale;
  };
  std::vector<Link> links_;
};

}  // namespace platform
