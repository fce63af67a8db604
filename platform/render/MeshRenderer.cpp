/*
 * Lists the renderer with the render world while enabled, and builds its matrix from the transform
 * at each call, so a moved object needs no update here.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

core::Matrix4x4 MeshRenderer::localToWorldMatrix() const {
  const Transform& t = transform();
  return core::Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
}

void MeshRenderer::OnEnable() { RenderWorld::Join(engine().renderWorld().meshRenderers_, *this); }
void MeshRenderer::OnDisable() { RenderWorld::Leave(engine().renderWorld().meshRenderers_, *this); }

}  // namespace platform
