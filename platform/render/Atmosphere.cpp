/*
 * Enabling an atmosphere joins it to the render world's list, and disabling it leaves that same
 * list.
 */
#include "platform/render/Atmosphere.h"

#include "platform/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void Atmosphere::OnEnable() { RenderWorld::Join(engine().renderWorld().atmospheres_, *this); }
void Atmosphere::OnDisable() { RenderWorld::Leave(engine().renderWorld().atmospheres_, *this); }

}  // namespace platform
