/*
 * Creates a holder under the parent, then hangs one child with a mesh renderer from it for each
 * part that has geometry.
 */
#include "level/SceneryObjects.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

platform::GameObject& AddSceneryObjects(platform::GameObject& parent, const Scenery& scenery) {
  platform::Engine& engine = parent.engine();
  platform::GameObject& holder = engine.CreateObject("Scenery", &parent.transform());
  for (const Scenery::Part& part : scenery.parts) {
    // The builder's Finish returns a mesh even when nothing was added, so a null check alone would
    // miss empty parts.
    if (!part.mesh || part.mesh->vertices.empty()) continue;
    platform::GameObject& object = engine.CreateObject(part.name, &holder.transform());
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.mesh = part.mesh;
    renderer.castShadows = false;
  }
  return holder;
}
