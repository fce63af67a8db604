/*
 * Looks the layout up on every call, so nothing here is cached.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

UiRect* Graphic::rect() const { return gameObject().GetComponent<UiRect>(); }

}  // namespace platform
