#include "shell/Scenery.h"

#include <memory>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace scenery {

platform::GameObject& Solid(platform::Engine& engine, platform::GameObject& parent, const std::string& name,
                            platform::Mesh mesh, core::Vector3 centre, platform::Color color) {
  platform::GameObject& part = engine.CreateObject(name, &parent.transform());
  part.transform().SetLocalPosition(centre);
  auto& renderer = part.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::make_shared<const platform::Mesh>(std::move(mesh));
  renderer.color = color;
  renderer.castShadows = false;
  return part;
}

}  // namespace scenery
