#pragma once

#include <string>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/Mesh.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// The plain solid shapes the menu's 3D corners are built of.
namespace scenery {

/// A lit shape under `parent` at `centre` (local), casting no shadow: the menu's corners
/// are small and evenly lit.
platform::GameObject& Solid(platform::Engine& engine, platform::GameObject& parent, const std::string& name,
                            platform::Mesh mesh, core::Vector3 centre, platform::Color color);

/// Adds `part`, turned by `turn`, moved by `offset` and painted `color`, to `into`: one
/// mesh of many parts is one draw.
void Append(platform::Mesh& into, const platform::Mesh& part, core::Vector3 offset,
            core::Quaternion turn = core::Quaternion::identity(), platform::Color color = platform::Color::white());

}  // namespace scenery
