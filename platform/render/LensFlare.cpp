/*
 * Keeps the glow on the render world's list from enable to disable, for frames to read.
 */
#include "platform/render/LensFlare.h"

#include "platform/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void LensFlare::OnEnable() { RenderWorld::Join(engine().renderWorld().lensFlares_, *this); }
void LensFlare::OnDisable() { RenderWorld::Leave(engine().renderWorld().lensFlares_, *this); }

}  // namespace platform
