#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// What a finger could press on the screen now, for the monkey and its tour.
namespace monkey_widgets {

/// The named widget when a press at its middle would reach it (shown, in use and under
/// nothing), else null.
platform::GameObject* Reachable(platform::Engine& engine, std::string_view name);
/// Every named widget that answers presses and is within reach at its middle, in the
/// engine's object order (the same order every run).
std::vector<platform::GameObject*> AllReachable(platform::Engine& engine);
/// The names of the canvases shown, back to front, for lines about where a run stands.
std::string ShownCanvases(platform::Engine& engine);
/// A press here would end the process (the quit confirmation's YES).
bool WouldQuit(const platform::GameObject* target);

}  // namespace monkey_widgets
